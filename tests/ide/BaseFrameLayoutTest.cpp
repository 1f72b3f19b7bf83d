// Labels that are longer than the room their form left for them.

#include "BaseFrameTestSupport.h"

#include "ide/AlignFrame.h"
#include "ide/BlankLinesFrame.h"
#include "ide/CasingFrame.h"
#include "ide/GeneralFrame.h"
#include "ide/IndentFrame.h"
#include "ide/LineBreaksFrame.h"
#include "ide/ProfileStatusFrame.h"
#include "ide/ReflowFrame.h"
#include "ide/SpacingFrame.h"
#include "host/canvas_cairo/CairoCanvas.h"

#include <set>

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

// Two rows of a label and an edit in one column at x = 100; the label of one
// row may be long, and a lone edit at x = 100 on a third row has no label.
class TColumnFrame : public TTestFrame {
public:
    using TTestFrame::TTestFrame;
    String ClassName() const override { return u"TColumnFrame"; }

    static inline String GFirst, GSecond;
    TEdit* edtFirst = nullptr;
    TEdit* edtSecond = nullptr;
    TEdit* edtAlone = nullptr;
    TEdit* edtElsewhere = nullptr;
    std::vector<TLabel*> Labels;

protected:
    void LoadForm() override
    {
        TTestFrame::LoadForm();
        auto* panel = new TPanel(this);
        panel->SetParent(sbContent);
        panel->SetBounds(0, 250, 400, 120);
        int32_t top = 0;
        for (const auto& [caption, edit] : {std::pair{GFirst, &edtFirst}, std::pair{GSecond, &edtSecond}}) {
            auto* label = new TLabel(this);
            label->SetParent(panel);
            label->SetCaption(caption);
            label->SetLeft(0);
            label->SetTop(top + 4);
            Labels.push_back(label);
            *edit = new TEdit(this);
            (*edit)->SetParent(panel);
            (*edit)->SetBounds(100, top, 80, 23);
            top += 30;
        }
        edtAlone = new TEdit(this);
        edtAlone->SetParent(panel);
        edtAlone->SetBounds(100, 60, 80, 23);
        edtElsewhere = new TEdit(this);
        edtElsewhere->SetParent(panel);
        edtElsewhere->SetBounds(200, 90, 80, 23);
    }
};

// The controls in one parent that stand right of a label on its row, by
// their left edges, at any depth.
void CollectBesideLabels(TWinControl* AParent, std::vector<std::pair<TWinControl*, std::set<int32_t>>>& AColumns)
{
    std::set<int32_t> lefts;
    for (int i = 0; i < AParent->ControlCount(); ++i) {
        const TControl* label = AParent->Controls(i);
        if (!dynamic_cast<const TCustomLabel*>(label) || !label->Visible())
            continue;
        for (int j = 0; j < AParent->ControlCount(); ++j) {
            const TControl* beside = AParent->Controls(j);
            if (dynamic_cast<const TCustomLabel*>(beside) || beside->Align() != alNone || !beside->Visible())
                continue;
            if (beside->Top() < label->Top() + label->Height() && label->Top() < beside->Top() + beside->Height()
                && beside->Left() > label->Left())
                lefts.insert(beside->Left());
        }
    }
    AColumns.emplace_back(AParent, lefts);
    for (int i = 0; i < AParent->ControlCount(); ++i)
        if (auto* container = dynamic_cast<TWinControl*>(AParent->Controls(i)))
            CollectBesideLabels(container, AColumns);
}

template <class F>
TFmtBaseFrame* Make()
{
    return TFmtBaseFrame::Create<F>(nullptr);
}

} // namespace

// The label that pushes its control pushes the control's whole column, so
// the column stays one; a control in another column stays where it was.
TEST_F(BaseFrameLayout, ALongLabelPushesTheWholeColumn)
{
    const struct {
        const char16_t* First;
        const char16_t* Second;
        bool Pushed;
    } cases[] = {
        {u"Short:", u"Short too:", false},
        {u"Short:", u"A caption far longer than its column:", true},
        {u"A caption far longer than its column:", u"Short:", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.Second));
        TColumnFrame::GFirst = c.First;
        TColumnFrame::GSecond = c.Second;
        auto* frame = TFmtBaseFrame::Create<TColumnFrame>(nullptr);
        int32_t labelRight = 0;
        for (const TLabel* label : frame->Labels)
            labelRight = std::max(labelRight, label->Left() + label->Width());
        const int32_t left = c.Pushed ? labelRight + 8 : 100;
        for (TEdit* edit : {frame->edtFirst, frame->edtSecond, frame->edtAlone})
            EXPECT_EQ(edit->Left(), left) << platform::ToUtf8(edit->Name());
        EXPECT_EQ(frame->edtElsewhere->Left(), 200);
        frame->Free();
    }
}

// Every option page in both languages at three DPIs, measured by the
// headless metrics and by the Cairo/Pango fonts of the pictures: the lists
// and edits beside labels in one group stand level, or a column apart, also
// where a long German label (the Line breaks page's "after semicolon") needs
// more room than its column gave it.
TEST_F(BaseFrameLayout, ListsAndEditsBesideLabelsStandLevel)
{
    using TCreate = TFmtBaseFrame* (*)();
    const std::pair<const char*, TCreate> pages[] = {
        {"General", &Make<TFmtGeneralFrame>},
        {"Indentation", &Make<TFmtIndentFrame>},
        {"Casing", &Make<TFmtCasingFrame>},
        {"Spacing", &Make<TFmtSpacingFrame>},
        {"Line breaks", &Make<TFmtLineBreaksFrame>},
        {"Reflow", &Make<TFmtReflowFrame>},
        {"Blank lines", &Make<TFmtBlankLinesFrame>},
        {"Alignment", &Make<TFmtAlignFrame>},
        {"Profiles", &Make<TFmtProfileStatusFrame>},
    };
    const std::pair<const char*, TCanvasBackend*> backends[] = {{"headless", nullptr}, {"cairo", &CairoBackend()}};
    for (const auto& [backendName, backend] : backends) {
        SetCanvasBackend(backend);
        for (const auto language : {CLanguageEnglish, CLanguageGerman}) {
            SetLanguage(language);
            const char* languageName = language == CLanguageGerman ? "German" : "English";
            for (const int32_t dpi : {96, 120, 144}) {
                Screen().SetPixelsPerInch(dpi);
                for (const auto& [pageName, create] : pages) {
                    TFmtBaseFrame* frame = create();
                    std::vector<std::pair<TWinControl*, std::set<int32_t>>> columns;
                    CollectBesideLabels(frame, columns);
                    for (const auto& [parent, lefts] : columns)
                        for (auto left = lefts.begin(); left != lefts.end() && std::next(left) != lefts.end(); ++left)
                            if (*std::next(left) - *left < MulDiv(24, dpi, 96))
                                ADD_FAILURE() << backendName << ", " << languageName << ", " << dpi << " DPI, "
                                              << pageName << ", " << platform::ToUtf8(parent->Name())
                                              << ": controls at " << *left << " and " << *std::next(left);
                    frame->Free();
                }
            }
        }
    }
    Screen().SetPixelsPerInch(96);
    SetLanguage(CLanguageEnglish);
    SetCanvasBackend(nullptr);
}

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
