// The file names that Save As offers for a page.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace browser {

// A file name, without extension, for the page with this title and address: the title made
// fit for a file name, or else the last part of the address, or else "page".
std::string SuggestedSaveName(std::string_view title, std::string_view uri);

// The name a page is saved under, from the name given in the save dialog and the extensions
// of the kind of file chosen, the first being the one added: a name that ends in one of them
// stays, one that ends in an extension of another kind Save As writes has it replaced, and
// one without an extension gets it. Any other extension is the user's and stays.
std::string NameForKind(std::string_view name, std::span<const std::string_view> extensions);

}  // namespace browser
