/*
 * Checks the pages that the browser writes itself when a load fails, a certificate is bad or a
 * page has stopped. Addresses and reasons come from outside, so one test looks for their escaped
 * form in the finished HTML. The others pin the wording, such as the port named for a refused load
 * or the sentence for each certificate flag, and which page offers a reload link.
 */
#include "browser/own_pages.h"

#include <gtest/gtest.h>

namespace {

using namespace browser;

TEST(OwnPages, WhatCameFromOutsideIsEscaped) {
  // Between them the address and the reason hold all five characters that HTML text and attributes
  // need escaped: <, >, &, and both kinds of quote.
  const std::string address = "http://host/<script>alert(1)</script>?a=1&b=\"2\"";
  const std::string reason = "Bad <b>thing</b> & 'more'";
  const struct {
    const char* what;
    std::string page;
  } pages[] = {
      {"load error", LoadErrorPage(address, reason)},
      {"crash", CrashPage(address, PageEnd::Crashed)},
      {"certificate", CertificateErrorPage(address, G_TLS_CERTIFICATE_EXPIRED)},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.what);
    // These searches cover the whole page, so the pages' own markup must not use a plain script or
    // b tag either.
    EXPECT_EQ(p.page.find("<script>"), std::string::npos);
    EXPECT_EQ(p.page.find("<b>"), std::string::npos);
    EXPECT_NE(p.page.find("http://host/&lt;script&gt;alert(1)&lt;/script&gt;?a=1&amp;b=&quot;2&quot;"),
              std::string::npos);
    // Even unescaped text could run no script there.
    EXPECT_NE(p.page.find("default-src 'none'"), std::string::npos);
  }
  // Only the load error page is given a reason. It is found by position, so it has to stay first
  // in the table.
  EXPECT_NE(pages[0].page.find("Bad &lt;b&gt;thing&lt;/b&gt; &amp; &apos;more&apos;"),
            std::string::npos);
}

// The port is named only when the address writes one. Without it, or when the text is no address,
// the general sentence is used.
TEST(OwnPages, ARefusedLoadNamesItsPort) {
  const struct {
    std::string address, reason;
  } cases[] = {
      {"http://127.0.0.1:1/", "Not allowed to use restricted network port 1"},
      {"https://host.example:6000/a?b", "Not allowed to use restricted network port 6000"},
      {"http://host.example/", "The engine refused to open this address"},
      {"not an address", "The engine refused to open this address"},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusedLoadReason(c.address), c.reason) << c.address;
}

// One sentence is expected for each problem flag, in a fixed order: BAD_IDENTITY with EXPIRED
// gives two, the different site first.
TEST(OwnPages, CertificateProblemsInWords) {
  const struct {
    GTlsCertificateFlags flags;
    std::vector<std::string> starts;
  } cases[] = {
      {G_TLS_CERTIFICATE_UNKNOWN_CA, {"It is not signed by an authority"}},
      {GTlsCertificateFlags(G_TLS_CERTIFICATE_BAD_IDENTITY | G_TLS_CERTIFICATE_EXPIRED),
       {"It was issued for a different site.", "It has expired."}},
      {G_TLS_CERTIFICATE_VALIDATE_ALL,
       {"It is not signed", "It was issued", "It is not valid yet.", "It has expired.",
        "It has been revoked", "It uses an algorithm", "It could not be checked."}},
      // Flags we have no words for still say that something is wrong.
      {GTlsCertificateFlags(0), {"It could not be checked."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const std::vector<std::string> problems = CertificateProblems(c.flags);
    // The loop below uses the same index for both lists, so the test must stop here if their
    // lengths differ.
    ASSERT_EQ(problems.size(), c.starts.size());
    for (std::size_t i = 0; i < problems.size(); ++i)
      EXPECT_TRUE(problems[i].starts_with(c.starts[i])) << problems[i];
  }
}

TEST(OwnPages, OnlyTheCrashPageOffersReload) {
  const std::string link = "href=\"" + std::string(kReloadLink) + "\"";
  const struct {
    PageEnd why;
    const char* says;
  } ends[] = {
      {PageEnd::Crashed, "<title>Page stopped</title>"},
      {PageEnd::OutOfMemory, "too much memory"},
      {PageEnd::Stopped, "You stopped this page"},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.says);
    const std::string page = CrashPage("http://a/", end.why);
    EXPECT_NE(page.find(link), std::string::npos);
    EXPECT_NE(page.find(end.says), std::string::npos);
  }
  // The search is for any href at all, so these two pages may not carry a link of another kind
  // either.
  EXPECT_EQ(LoadErrorPage("http://a/", "x").find("href"), std::string::npos);
  EXPECT_EQ(CertificateErrorPage("http://a/", G_TLS_CERTIFICATE_UNKNOWN_CA).find("href"),
            std::string::npos);
}

}  // namespace
