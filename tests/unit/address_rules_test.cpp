#include "browser/address_rules.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using browser::ResolveAddress;
using Kind = browser::ResolvedAddress::Kind;

TEST(AddressRules, WhatTheControlMakesOfAnAddress) {
  const std::string home = g_get_home_dir();
  const struct {
    std::string address;
    Kind kind;
    std::string target;
  } cases[] = {
      {"about: <b>hi</b>", Kind::AboutPage, "about: <b>hi</b>"},
      {"ABOUT:x", Kind::AboutPage, "ABOUT:x"},
      {"about: ", Kind::AboutPage, "about: "},
      {"  about:x  ", Kind::AboutPage, "about:x"},
      {"about:blank", Kind::Load, "about:blank"},
      {"", Kind::Nothing, ""},
      {"   ", Kind::Nothing, ""},
      {"javascript:alert(1)", Kind::Nothing, ""},
      {" JavaScript:alert(1)", Kind::Nothing, ""},
      {"site.example", Kind::Load, "http://site.example"},
      {"  site.example/a b ", Kind::Load, "http://site.example/a b"},
      {"localhost:8080/x", Kind::Load, "http://localhost:8080/x"},
      {"http://site.example/", Kind::Load, "http://site.example/"},
      {"HTTPS://site.example/", Kind::Load, "HTTPS://site.example/"},
      {"file:///tmp/a.htm", Kind::Load, "file:///tmp/a.htm"},
      {"data:text/html,<p>x", Kind::Load, "data:text/html,<p>x"},
      {"ftp://host.example/", Kind::Load, "ftp://host.example/"},
      {"/home/u/My Pages/a#1.htm", Kind::Load, "file:///home/u/My%20Pages/a%231.htm"},
      {"~/a.htm", Kind::Load, "file://" + home + "/a.htm"},
  };
  for (const auto& c : cases) {
    const auto resolved = ResolveAddress(c.address);
    EXPECT_EQ(resolved.kind, c.kind) << '"' << c.address << '"';
    EXPECT_EQ(resolved.target, c.target) << '"' << c.address << '"';
  }
}

TEST(AddressRules, LocalPathsWithEscapesLeadToTheFileTheyNamed) {
  testing_support::TempDir folder;
  testing_support::write_file(folder / "caf\xC3\xA9.htm", "<p>");
  testing_support::write_file(folder / "50%41.htm", "<p>");
  const std::string base = "file://" + folder.path();
  const struct {
    std::string path, uri;
  } cases[] = {
      {folder / "caf%C3%A9.htm", base + "/caf%C3%A9.htm"},   // escaped, as the history keeps it
      {folder / "caf\xC3\xA9.htm", base + "/caf%C3%A9.htm"},  // as written
      {folder / "50%41.htm", base + "/50%2541.htm"},       // a file whose name holds a %
      {folder / "gone%41.htm", base + "/gone%2541.htm"},   // nothing there: taken as written
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveAddress(c.path).target, c.uri) << c.path;
}

TEST(AddressRules, AboutPageMarkupIsEverythingAfterTheColon) {
  EXPECT_EQ(browser::AboutPageMarkup("about: <p>x"), " <p>x");
  EXPECT_EQ(browser::AboutPageMarkup("ABOUT:"), "");
}

// The engine keeps a text page by its URI alone: every address must come back as it went.
TEST(AddressRules, ATextPageUriCarriesItsAddressWhole) {
  const std::string addresses[] = {
      "about: ",
      "ABOUT:x",
      "about: <b id=x>typed</b>",
      "about: caf\xC3\xA9 # ? % %41 & + / \\ \" '",
      std::string("about: a\0b\r\n", 10),
  };
  for (const std::string& address : addresses) {
    const std::string uri = browser::TextPageUri(address);
    EXPECT_TRUE(uri.starts_with("quillmere-about:")) << uri;
    // Nothing that a URI parser could read as the end of the path, or change, is left as it is.
    constexpr const char* kUnreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%";
    EXPECT_EQ(uri.find_first_not_of(kUnreserved, 16), std::string::npos) << uri;
    EXPECT_EQ(browser::AboutAddressOf(uri), address) << uri;
    EXPECT_EQ(browser::AddressShown(uri), address) << uri;
  }
}

TEST(AddressRules, OnlyTextPageUrisAreTextPages) {
  const struct {
    std::string uri;
    std::optional<std::string> address;
  } cases[] = {
      {"quillmere-about:about%3Ax", "about:x"},
      {"QUILLMERE-ABOUT:about%3Ax", "about:x"},
      {"quillmere-about:", ""},
      {"quillmere-about:about%3Ax#part", "about:x#part"},  // a step within the page
      {"quillmere-about:%zz", std::nullopt},
      {"quillmere-aboutx:about%3Ax", std::nullopt},
      {"http://quillmere-about/", std::nullopt},
      {"about:x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(browser::AboutAddressOf(c.uri), c.address) << c.uri;
    EXPECT_EQ(browser::AddressShown(c.uri), c.address.value_or(c.uri)) << c.uri;
  }
}

}  // namespace
