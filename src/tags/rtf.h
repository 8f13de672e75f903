#pragma once
// The print document as an RTF file, written from its pieces.
#include <string>

#include "tags/composition.h"

namespace tags {

// A whole RTF document (cp1250, Arial, centred lines, sizes in half-points); ASCII bytes.
std::string rtf_document(const Pieces& pieces);

}  // namespace tags
