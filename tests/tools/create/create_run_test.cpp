// Bookmarks from a text file and on every N-th page, run against the real host: placement by
// relative indent, properties and actions as the host stores them, the existing bookmarks
// left in front, one undo step, and nothing left behind by a refused file or a cancel.
#include <gtest/gtest.h>

#include "framework/bookmark_walker.h"
#include "tests/fixtures/pdf_builder.h"
#include "tests/harness/operation_run.h"
#include "tests/zelta/pdf/pdf_test_support.h"
#include "tools/create/benp_operation.h"
#include "tools/create/bft_operation.h"

namespace bm::testing {
namespace {

using zelta::ComPtr;
using zelta::HRESULT;
using zelta::testing::PdfSpec;

class CreateRun : public OperationRun {
 protected:
  std::string Write(const std::string& bytes) { return dir_.Write("toc.txt", bytes); }

  HRESULT Import(const std::string& path, int32_t doFlags = zelta::kDoNoProgress) {
    auto operation = Make<BFTOperation>();
    operation->Options()->SetText(u"FileName", U16(path).c_str(),
                                  static_cast<int32_t>(U16(path).size()));
    return operation->Do(doFlags, 0);
  }

  // Each bookmark as one line, indented by its depth: "title|style|open|page".
  std::vector<std::string> Tree() {
    std::vector<std::string> lines;
    ComPtr<zelta::IHostBookmark> root;
    document_->GetOutlineRoot(root.Put());
    WalkBookmarks(root.Get(), 0, false, [&](zelta::IHostBookmark* bookmark, int32_t level) {
      int32_t style = 0;
      bool open = false;
      bookmark->GetStyle(&style);
      bookmark->GetOpen(&open);
      const std::u16string title = TitleOf(bookmark);
      lines.push_back(std::string(static_cast<size_t>(level - 1), ' ') +
                      std::string(title.begin(), title.end()) + "|" + std::to_string(style) +
                      (open ? "|open" : "|closed"));
      return zelta::S_OK;
    });
    return lines;
  }

  zelta::pdf::testing::ScratchDir dir_;
};

PdfSpec TenPages(std::vector<zelta::testing::OutlineSpec> outline = {}) {
  PdfSpec layout;
  layout.pages.resize(10);
  layout.outline = std::move(outline);
  return layout;
}

TEST_F(CreateRun, IndentsAreRelativeAndNewBookmarksFollowTheOldOnes) {
  Open(TenPages({Mark("Old", 0)}));
  // CR, LF and CRLF endings; blank lines; indents 0 1 2 1 0, then 0 4 2.
  const std::string path =
      Write("A;bold\r\n B;closed\r  C\n\n B2\r\n\r\nE;BoldItalic;italic\nF\n    G\n  H;closed\n");
  ASSERT_EQ(Import(path), zelta::S_OK);
  EXPECT_EQ(Tree(), (std::vector<std::string>{"Old|0|closed", "A|2|open", " B|0|closed",
                                              "  C|0|open", " B2|0|open", "E|1|open", "F|0|open",
                                              " G|0|open", " H|0|closed"}));
  ExpectOneUndoStep(u"bookmarksPlugin.DlgFromTextFile");
}

TEST_F(CreateRun, ActionsAndColourAsTheHostStoresThem) {
  Open(TenPages());
  const std::string path = Write(
      "T;12;3;goto:{FitH,3,0,500};#00ff00;uri:{https://bold.example};gotoR:{o.pdf,@intro};"
      "goto:{@chapter2};launch:{notes.txt};js:{app.alert(1)}\n");
  ASSERT_EQ(Import(path), zelta::S_OK);
  auto bookmark = BookmarkAt(document_.Get(), {1});
  uint32_t color = 0;
  EXPECT_EQ(bookmark->GetColor(&color), zelta::S_OK);
  EXPECT_EQ(color, 0xFF00FF00u);
  ComPtr<zelta::IHostActionList> actions;
  ASSERT_EQ(bookmark->GetActions(actions.Put()), zelta::S_OK);
  std::vector<int32_t> types;
  int32_t count = 0;
  actions->GetCount(&count);
  for (int32_t i = 0; i < count; ++i) {
    ComPtr<zelta::IHostAction> action;
    int32_t type = 0;
    actions->GetItem(i, action.Put());
    action->GetType(&type);
    types.push_back(type);
    if (i == 1) {
      zelta::PageDestination dest;
      ASSERT_EQ(action->GetDestination(&dest), zelta::S_OK);
      EXPECT_EQ(dest.page, 3);
      EXPECT_EQ(dest.fitType, zelta::kFitH);
      EXPECT_EQ(dest.values[0], 500);
    }
  }
  // The bare 12 is past the last of ten pages: left out, with the rest made.
  EXPECT_EQ(types, (std::vector<int32_t>{zelta::kActionGoTo, zelta::kActionGoTo, zelta::kActionURI,
                                         zelta::kActionGoToR, zelta::kActionGoTo,
                                         zelta::kActionLaunch, zelta::kActionJavaScript}));
}

TEST_F(CreateRun, RefusedFilesChangeNothing) {
  Open(TenPages({Mark("Old", 0)}));
  const struct {
    std::string path;
    HRESULT expected;
  } cases[] = {
      {"", zelta::E_INVALIDARG},
      {dir_.Path(), zelta::E_INVALIDARG},
      {dir_.File("missing.txt"), zelta::E_FILE_NOT_FOUND},
      {Write(std::string(kMaxBookmarkFileSize + 1, 'x')), zelta::E_INVALIDARG},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Import(c.path), c.expected) << c.path;
    EXPECT_EQ(Now(), before_);
  }
  // Only blank lines: nothing to do.
  EXPECT_EQ(Import(Write("\r\n\n\r")), zelta::S_FALSE);
  // A title too long for a bookmark ends the run; the lines before it are taken out again.
  EXPECT_EQ(Import(Write("A\n B\n" + std::string(40000, 't') + "\n")), zelta::E_INVALIDARG);
  EXPECT_EQ(Now(), before_);
  EXPECT_EQ(UndoCount(document_.Get()), 0);
}

TEST_F(CreateRun, CancelTakesOutWhatWasMade) {
  Open(TenPages({Mark("Old", 0)}));
  host_.CancelProgressAt(3);
  EXPECT_EQ(Import(Write("A\n B\nC\nD\n"), 0), zelta::E_CANCELLED);
  EXPECT_EQ(Now(), before_);
  EXPECT_EQ(UndoCount(document_.Get()), 0);
}

TEST_F(CreateRun, EveryNthPageOfTheRangeInItsOrder) {
  struct Case {
    int32_t step;
    std::u16string pages;  // empty: every page
    std::u16string titleText;
    std::vector<std::u16string> titles;
  };
  const Case cases[] = {
      {3, u"", u"Page %[Page]", {u"Old", u"Page 1", u"Page 4", u"Page 7", u"Page 10"}},
      {10, u"", u"Page %[Page]", {u"Old", u"Page 1"}},
      {11, u"", u"Page %[Page]", {u"Old", u"Page 1"}},
      {2, u"9-7, 2", u"p%[Page]", {u"Old", u"p9", u"p7"}},
      {5, u"", u"%[Title]", {u"Old", u"Untitled", u"Untitled"}},
  };
  for (const Case& c : cases) {
    Open(TenPages({Mark("Old", 0)}));
    auto operation = Make<BENPOperation>();
    operation->Options()->SetInt(u"Step", c.step);
    operation->Options()->SetText(u"TitleText", c.titleText.c_str(),
                                  static_cast<int32_t>(c.titleText.size()));
    if (!c.pages.empty()) {
      auto range = CabItem(operation->Options().Get(), u"PagesRange");
      range->SetInt(u"Type", 1);
      range->SetText(u"Text", c.pages.c_str(), static_cast<int32_t>(c.pages.size()));
    }
    ASSERT_EQ(operation->Do(zelta::kDoNoProgress, 0), zelta::S_OK);
    EXPECT_EQ(Now(), c.titles);
  }
  ExpectOneUndoStep(u"bookmarksPlugin.DlgBookmarkEveryNthPage");
}

TEST_F(CreateRun, EveryNthPageRefusesAStepBelowOne) {
  Open(TenPages());
  auto operation = Make<BENPOperation>();
  operation->Options()->SetInt(u"Step", 0);
  EXPECT_EQ(operation->Do(zelta::kDoNoProgress, 0), zelta::E_INVALIDARG);
  EXPECT_NE(operation->FailureDetail().find(u"Step 0"), std::u16string::npos);
  EXPECT_EQ(Now(), before_);
}

}  // namespace
}  // namespace bm::testing
