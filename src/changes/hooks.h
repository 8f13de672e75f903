#pragma once
// What the change windows ask of the layers above them. app/wiring.cpp sets them; one left
// empty does nothing.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace changes {

struct ChangesHooks {
    // A change of the promotion block in words: {aspect, before, after} for each aspect that
    // differs (the block is read above this folder); unset, the windows show the block's text.
    std::function<std::vector<std::array<std::string, 3>>(const std::string& before, const std::string& after)>
        promotion_words;
};

ChangesHooks& changes_hooks();

}  // namespace changes
