// Labels that are longer than the room their form left for them.

#include "BaseFrameTestSupport.h"

using namespace kavo;
using namespace kavo::ide;
using namespace kavo::ide::testing;

namespace {

// One row in a panel: a label at the left and an edit at x = 100, and an
// edit on the next row, below the label.
class TRowFrame : public TTestFrame {
public:
    using TTestFrame::TTestFrame;
    String ClassName() const override { return u"TRowFrame"; }

    static inline String GCaption;
    static inline bool GWordWrap = false;
    TLabel* lblRow = nullptr;
    TEdit* edtRow = nullptr;
    TEdit* edtBelow = nullptr;

protected:
    void LoadForm() override
    {
        TTestFrame::LoadForm();
        auto* row = new TPanel(this);
        row->SetParent(sbContent);
        row->SetBounds(0, 250, 400, 60);
        lblRow = new TLabel(this);
        lblRow->SetParent(row);
        lblRow->SetCaption(GCaption);
        lblRow->SetWidth(150);
        lblRow->SetWordWrap(GWordWrap);
        lblRow->SetLeft(0);
        lblRow->SetTop(4);
        edtRow = new TEdit(this);
        edtRow->SetParent(row);
        edtRow->SetBounds(100, 0, 80, 23);
        edtBelow = new TEdit(this);
        edtBelow->SetParent(row);
        edtBelow->SetBounds(50, 30, 80, 23);
    }
};

using BaseFrameLayout = OptionsFixture;

} // namespace

TEST_F(BaseFrameLayout, ALongLabelPushesTheControlBesideItToTheRight)
{
    const struct {
        const char16_t* Caption;
        bool WordWrap;
        bool Long;  // the label reaches past x = 92
        bool Pushed;
    } cases[] = {
        {u"Short:", false, false, false},
        {u"A caption far longer than its column:", false, true, true},
        {u"A caption far longer than its column:", true, true, false},  // wraps in its own width
    };
    for (const auto& c : cases) {
        TRowFrame::GCaption = c.Caption;
        TRowFrame::GWordWrap = c.WordWrap;
        auto* frame = TFmtBaseFrame::Create<TRowFrame>(nullptr);
        const int32_t labelRight = frame->lblRow->Left() + frame->lblRow->Width();
        SCOPED_TRACE(platform::ToUtf8(c.Caption));
        ASSERT_EQ(labelRight > 92, c.Long);
        EXPECT_EQ(frame->edtRow->Left(), c.Pushed ? labelRight + 8 : 100);
        EXPECT_EQ(frame->edtBelow->Left(), 50) << "a control on another row stays";
        frame->Free();
    }
}
