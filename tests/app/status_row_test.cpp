// The status row: five frames and five status fields at their logical pixel positions,
// left-aligned plain texts that keep their leading spaces, and the caption rules.

#include <QFrame>
#include <QLabel>

#include "app/back_buffer_widget.h"
#include "app/control_row.h"
#include "window_fixture.h"

namespace {

TEST_F(WindowTest, StatusFieldsAndFramesStandWhereTheLayoutPutsThem) {
  Make();
  ShowActive();
  struct Field {
    int Id;
    QRect Rect;
  };
  // The id and the expected rectangle of each field, as x, y, width and height relative to the
  // client widget, which the loop checks to be the parent.
  const Field fields[] = {{901, {10, 3, 75, 18}},
                          {902, {100, 3, 65, 18}},
                          {903, {180, 3, 65, 18}},
                          {904, {260, 3, 45, 18}},
                          {905, {320, 1, 310, 18}}};
  for (const Field& f : fields) {
    const QLabel* label = Controls().StatusField(f.Id);
    ASSERT_NE(label, nullptr) << f.Id;
    EXPECT_EQ(label->geometry(), f.Rect) << f.Id;
    EXPECT_EQ(label->parentWidget(), &Client());
    // The alignment value also carries vertical flags, so only the left bit is tested.
    EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(label->text().isEmpty());
  }
  // Neighbouring frames share one pixel column, so their borders look like a single line. The
  // first covers x from -1 to -1 + 92 - 1 = 90, and the second starts at 90.
  const QRect frames[] = {
      {-1, -1, 92, 24}, {90, -1, 81, 24}, {170, -1, 81, 24}, {250, -1, 61, 24}, {310, -1, 900, 24}};
  for (int i = 0; i < 5; ++i) {
    const QFrame* frame = Controls().Frame(i);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), frames[i]) << i;
    EXPECT_EQ(frame->frameShape(), QFrame::Box);
  }
  EXPECT_EQ(Controls().StatusField(906), nullptr);
}

TEST_F(WindowTest, StatusTextsAreShownAsGiven) {
  Make();
  // The third text looks like markup. A label left to detect the format itself would show it as
  // bold text, so plain text is required below.
  for (const char* text : {"   Pause", "  Writting", "<b>1 & 2</b>", ""}) {
    Texts().SetStatusText(901, text);
    EXPECT_EQ(Texts().StatusText(901), text);
  }
  EXPECT_EQ(Controls().StatusField(901)->textFormat(), Qt::PlainText);
  // An unknown id is ignored on writing and reads back as an empty text.
  Texts().SetStatusText(999, "ignored");
  EXPECT_EQ(Texts().StatusText(999), "");
}

// CaptionFor only builds the text, and the title changes when SetCaption is given it. An empty
// file name leaves out the brackets.
TEST_F(WindowTest, Caption) {
  Make();
  EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom");
  EXPECT_EQ(CaptionFor("membrane1.frm"), "Kestrom - [membrane1.frm]");
  EXPECT_EQ(CaptionFor(""), "Kestrom");
  Texts().SetCaption(CaptionFor("membrane1.frm"));
  EXPECT_EQ(Window->windowTitle().toStdString(), "Kestrom - [membrane1.frm]");
}

}  // namespace
