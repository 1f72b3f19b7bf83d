/*
 * Builds a borderless 200 by 100 scroll box over 450 pixels of content and asks ScrollStops for
 * its vertical scroll positions. The test then checks that the stops rise strictly from 0 to the
 * scroll maximum, and that every control lies whole within the page at some stop.
 */
#include "tools/uipictures/Pictures.h"

#include "host/vcl/ExtCtrls.h"
#include "host/vcl/StdCtrls.h"

#include <gtest/gtest.h>

using namespace kavo::host::vcl;
using kavo::tools::uipictures::ScrollStops;

namespace {

// Each control's place in the content (scrolled to the top).
struct TPlaced {
    TControl* Control;
    TRect Content;
};

TRect ContentRect(TControl* control, const TScrollBox* box)
{
    // Controls inside the group box are mapped through their parent into the box's coordinates,
    // and adding the scroll position keeps the rect the same whatever the current scroll.
    const TPoint p = control->Parent() == box
                         ? Point(control->Left(), control->Top())
                         : control->Parent()->ClientToParent(Point(control->Left(), control->Top()), box);
    return Bounds(p.X, p.Y + box->VertScrollPos(), control->Width(), control->Height());
}

} // namespace

TEST(ScrollStops, EveryControlIsWholeInSomePicture)
{
    ResetVcl();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 300);
    form->Show();
    form->HandleNeeded();
    auto* box = new TScrollBox(form);
    box->SetParent(form);
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, 200, 100);

    // Rows of 30 pixels from 0 to 450 in two groups, a row straddling each
    // picture's edge, and one control taller than the box.
    std::vector<TControl*> controls;
    auto* upper = new TGroupBox(form);
    upper->SetParent(box);
    upper->SetBounds(0, 0, 180, 250);
    controls.push_back(upper);
    // Row tops are 20, 55, 90, 125, 160 and 195, and the row at 90 to 120 crosses the first page's
    // edge at 100.
    for (int32_t top = 20; top + 30 <= 240; top += 35) {
        auto* row = new TCheckBox(form);
        row->SetParent(upper);
        row->SetBounds(4, top, 150, 30);
        controls.push_back(row);
    }
    auto* tall = new TPanel(form);
    tall->SetParent(box);
    tall->SetBounds(0, 260, 180, 150);
    controls.push_back(tall);
    auto* last = new TEdit(form);
    last->SetParent(box);
    last->SetBounds(0, 420, 180, 30);
    controls.push_back(last);
    // The last edit ends at 450 and the page is 100 high, so the maximum is 350.
    ASSERT_EQ(box->VertScrollMax(), 450 - 100);

    const std::vector<int32_t> stops = ScrollStops(*box);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.front(), 0);
    EXPECT_EQ(stops.back(), box->VertScrollMax());
    for (size_t i = 1; i < stops.size(); ++i)
        EXPECT_LT(stops[i - 1], stops[i]);

    const int32_t page = box->ClientHeight();
    for (TControl* c : controls) {
        const TRect r = ContentRect(c, box);
        const bool shown = std::any_of(stops.begin(), stops.end(), [&](int32_t pos) {
            // The 150-pixel panel can never fit a 100-pixel page, so it counts when a stop puts
            // its top at the page's top.
            return r.Top >= pos && (r.Bottom <= pos + page || (r.Height() > page && r.Top == pos));
        });
        EXPECT_TRUE(shown) << "the control at " << r.Top << ".." << r.Bottom << " is never shown whole";
    }
    form->Free();
    ResetVcl();
}
