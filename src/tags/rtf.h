#pragma once
// The print document as an RTF file, written from its pieces.
#include <string>
#include <vector>

#include "tags/composition.h"

namespace tags {

// A whole RTF document (cp1250, Arial, centred lines, sizes in half-points); ASCII bytes.
std::string rtf_document(const Pieces& pieces);
// Several tags in one document, each on a page of its own.
std::string rtf_pages(const std::vector<Pieces>& pages);

}  // namespace tags
