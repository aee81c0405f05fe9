// The file names that Save As offers for a page.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// A file name, without extension, for the page with this title and address: the title made
// fit for a file name, or else the last part of the address, or else "page".
std::string SuggestedSaveName(std::string_view title, std::string_view uri);

// name ending in extension (".mhtml"): an extension of one of the kinds Save As writes is
// replaced, any other part of the name is kept.
std::string WithSaveExtension(std::string_view name, std::string_view extension);

}  // namespace browser
