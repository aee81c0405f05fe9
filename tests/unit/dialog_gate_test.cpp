#include "browser/dialog_gate.h"

#include <gtest/gtest.h>

namespace {

using browser::DialogGate;
using Next = DialogGate::Next;

TEST(DialogGate, StopIsOfferedFromTheSecondDialogAndHoldsUntilTheNextPage) {
  DialogGate gate;
  EXPECT_EQ(gate.next(), Next::Show);
  gate.answered(false);
  EXPECT_EQ(gate.next(), Next::ShowWithStopOffer);
  gate.answered(false);
  EXPECT_EQ(gate.next(), Next::ShowWithStopOffer);
  gate.answered(true);
  EXPECT_EQ(gate.next(), Next::Suppress);
  EXPECT_EQ(gate.next(), Next::Suppress);
  gate.navigated();
  EXPECT_EQ(gate.next(), Next::Show);
  gate.answered(false);
  EXPECT_EQ(gate.next(), Next::ShowWithStopOffer);
}

TEST(DialogGate, TitleIsThePageHost) {
  const struct {
    std::string address, title;
  } cases[] = {
      {"https://www.example.org/path?q=1", "www.example.org"},
      {"http://127.0.0.1:8080/", "127.0.0.1"},
      {"http://user:secret@site.example/", "site.example"},
      {"file:///home/user/page.htm", "Local page"},
      {"about:blank", "This page"},
      {"", "This page"},
  };
  for (const auto& c : cases) EXPECT_EQ(browser::PageDialogTitle(c.address), c.title) << c.address;
}

}  // namespace
