/*
 * Draws pictures of the plug-in's user interface as PNG files: a Markdown hint, a code view, and
 * every page of the options dialog. Each drawing happens inside a TDrawingScope, which switches to
 * the Cairo backend at the requested DPI and restores the previous DPI afterwards. Each picture is
 * painted into a Cairo surface of its control's size by SavePicture. Pages that scroll give one
 * extra picture per stop that ScrollStops finds. RenderPages forks a child process for each
 * language, and the child's exit code tells the parent whether it drew something, had nothing to
 * draw, or failed.
 */
#include "tools/uipictures/Pictures.h"

#include "components/CodeView.h"
#include "components/MdHint.h"
#include "config/Provider.h"
#include "ide/PackageEntry.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "host/canvas_cairo/CairoCanvas.h"
#include "host/idesim/PackageLoader.h"
#include "host/idesim/SimIde.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/SysUtils.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace kavo::tools::uipictures {

using namespace host::vcl;
using complib::TKavoCodeView;

namespace {

// Converts a size given at 96 DPI to the given DPI: 100 pixels at 144 DPI gives 150, and -15 at
// 192 DPI gives -30.
int32_t Scaled(int32_t Pixels, int32_t Dpi) { return MulDiv(Pixels, Dpi, 96); }

// Draws with the Cairo backend at a DPI while it lives; everything measured
// in between (label sizes, code-view metrics) is measured as it is drawn.
class TDrawingScope {
public:
    // The old DPI is read before the constructor body changes it, so the destructor can restore
    // it; teardown runs in the reverse order of setup.
    explicit TDrawingScope(int32_t Dpi) : FOldDpi(Screen().PixelsPerInch())
    {
        SetCanvasBackend(&CairoBackend());
        Screen().SetPixelsPerInch(Dpi);
    }
    ~TDrawingScope()
    {
        Screen().SetPixelsPerInch(FOldDpi);
        SetCanvasBackend(nullptr);
    }
    // Copying is deleted so the restore happens exactly once.
    TDrawingScope(const TDrawingScope&) = delete;
    TDrawingScope& operator=(const TDrawingScope&) = delete;

private:
    int32_t FOldDpi;
};

// A shaped window (a hint's rounded body) fills what lies outside its shape
// with a key colour the window system leaves out; here the desktop shows
// there: the key colour's area that touches the corners becomes white.
void ShowDesktopOutsideShape(TCairoSurface& Surface)
{
    const int32_t w = Surface.Width(), h = Surface.Height();
    // An empty surface has no corner pixel to read, so it is returned unchanged.
    if (w == 0 || h == 0)
        return;
    // The top-left corner counts as outside the shape, so its colour is taken as the key colour.
    const TColor key = Surface.Pixel(0, 0);
    std::vector<bool> seen(size_t(w) * size_t(h));
    // An iterative flood fill seeded at all four corners; the explicit stack avoids deep recursion
    // on large surfaces.
    std::vector<TPoint> todo{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    while (!todo.empty()) {
        const TPoint p = todo.back();
        todo.pop_back();
        if (p.X < 0 || p.Y < 0 || p.X >= w || p.Y >= h || seen[size_t(p.Y) * size_t(w) + size_t(p.X)])
            continue;
        seen[size_t(p.Y) * size_t(w) + size_t(p.X)] = true;
        // A pixel of another colour stops the fill there, but it stays marked as seen so it is not
        // read again.
        if (Surface.Pixel(p.X, p.Y) != key)
            continue;
        Surface.FillRect({p.X, p.Y, p.X + 1, p.Y + 1}, clWhite, nullptr);
        // The fill spreads to four neighbours, so key-coloured pixels inside the shape that don't
        // connect to a corner stay untouched.
        todo.insert(todo.end(), {{p.X + 1, p.Y}, {p.X - 1, p.Y}, {p.X, p.Y + 1}, {p.X, p.Y - 1}});
    }
}

// Paints the control at its own size and returns the file name with the surface's size; only a
// shaped window should pass Shaped.
TPicture SavePicture(TControl& Control, const String& FileName, bool Shaped = false)
{
    TCairoSurface surface(Control.Width(), Control.Height());
    TCanvas canvas(&surface);
    Control.PaintTo(canvas, 0, 0);
    if (Shaped)
        ShowDesktopOutsideShape(surface);
    surface.SaveToPNG(FileName);
    return {FileName, surface.Width(), surface.Height()};
}

// Matches the file's extension against the table without regard to case, so ".PAS" gives Delphi;
// an unknown extension gives cvlNone.
complib::TKavoCodeLanguage LanguageOfFile(const String& FileName)
{
    static const struct {
        const char16_t* Ext;
        complib::TKavoCodeLanguage Language;
    } table[] = {
        {u".pas", complib::cvlDelphi}, {u".dpr", complib::cvlDelphi}, {u".dpk", complib::cvlDelphi},
        {u".inc", complib::cvlDelphi}, {u".c", complib::cvlC}, {u".h", complib::cvlC}, {u".cpp", complib::cvlC},
        {u".js", complib::cvlJavaScript}, {u".py", complib::cvlPython}, {u".sql", complib::cvlSQL},
        {u".json", complib::cvlJSON},
    };
    const String ext = platform::ExtractFileExt(FileName);
    for (const auto& entry : table)
        if (platform::SameText(ext, entry.Ext))
            return entry.Language;
    return complib::cvlNone;
}

} // namespace

String PageName(const String& FrameClassName)
{
    String name = FrameClassName;
    // Each affix is stripped only when something is left after it: "TFmtCasingFrame" gives
    // "Casing", while "TFmtFrame" gives "Frame".
    if (name.size() > 4 && name.compare(0, 4, u"TFmt") == 0)
        name.erase(0, 4);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, u"Frame") == 0)
        name.erase(name.size() - 5);
    return name;
}

namespace {

// The tooltip colours of a dark IDE theme.
class TDarkMdHint : public complib::TKavoMdHint {
public:
    using TKavoMdHint::TKavoMdHint;
    void GetThemeColors(TColor& Back, TColor& Text) override
    {
        Back = RGB(43, 43, 43);
        Text = RGB(220, 220, 220);
    }
};

// A unique_ptr that releases through TComponent::Free instead of delete.
template <class T>
using TOwned = std::unique_ptr<T, void (*)(TComponent*)>;

template <class T>
TOwned<T> Owned(T* component)
{
    // The lambda captures nothing, so it converts to the plain function pointer that TOwned needs.
    return TOwned<T>(component, [](TComponent* c) { c->Free(); });
}

} // namespace

TPicture RenderHint(const THintRequest& Request)
{
    // The scope is declared first, so it is destroyed last: the hint and the form are freed while
    // the drawing DPI still holds.
    TDrawingScope scope(Request.Dpi);
    auto markdown = std::make_unique<TStringList>();
    markdown->LoadFromFile(Request.MarkdownFile);

    auto form = Owned(new TForm(nullptr));
    // The panel is owned by the form and is freed with it; it exists only to carry the encoded
    // hint.
    auto* target = new TPanel(form.get());
    target->SetParent(form.get());
    target->SetHint(complib::TKavoMarkdownBalloonHint::EncodeHint(markdown->Text()));

    auto hint = Owned<complib::TKavoMdHint>(Request.Theme == TTheme::Dark ? new TDarkMdHint(nullptr)
                                                                           : new complib::TKavoMdHint(nullptr));
    complib::TKavoInfoHintStyle* style = hint->HintStyle();
    style->SetMaxWidth(Request.Width);
    // Showing the hint lays out and sizes its window at the style's maximum width.
    hint->ShowHint(target);
    TCustomHintWindow* window = hint->HintWindow();
    if (!window)
        throw std::runtime_error("the hint showed no window");
    // The window is saved as shaped, so the area around its rounded body comes out white.
    return SavePicture(*window, Request.OutFile, true);
}

TPicture RenderCodeView(const TCodeViewRequest& Request)
{
    TDrawingScope scope(Request.Dpi);
    auto form = Owned(new TForm(nullptr));
    // Width and height are given at 96 DPI and scaled; the client-aligned view then fills the
    // form.
    form->SetBounds(0, 0, Scaled(Request.Width, Request.Dpi), Scaled(Request.Height, Request.Dpi));
    auto* view = new TKavoCodeView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    view->Font()->SetName(u"Consolas");
    // A negative height sets the character height; -15 at 96 DPI becomes -30 at 192 DPI.
    view->Font()->SetHeight(Scaled(-15, Request.Dpi));
    view->SetShowLineNumbers(true);
    view->SetLanguage(LanguageOfFile(Request.SourceFile));
    view->LoadFromFile(Request.SourceFile);
    return SavePicture(*view, Request.OutFile);
}

namespace {

void CollectRects(const TWinControl& Parent, const TScrollBox& Box, std::vector<TRect>& Rects)
{
    for (int i = 0; i < Parent.ControlCount(); ++i) {
        const TControl* c = Parent.Controls(i);
        // A hidden control and everything inside it are left out.
        if (!c->Visible())
            continue;
        const TPoint topLeft = &Parent == &Box ? Point(c->Left(), c->Top())
                                               : Parent.ClientToParent(Point(c->Left(), c->Top()), &Box);
        // Positions are converted to the box's client coordinates and shifted by the current
        // scroll position, so the rectangles are in content coordinates whatever the scroll.
        Rects.push_back(Bounds(topLeft.X, topLeft.Y + Box.VertScrollPos(), c->Width(), c->Height()));
        if (const auto* inner = dynamic_cast<const TWinControl*>(c))
            CollectRects(*inner, Box, Rects);
    }
}

} // namespace

std::vector<int32_t> ScrollStops(const TScrollBox& Box)
{
    std::vector<int32_t> stops{0};
    std::vector<TRect> rects;  // where the controls lie in the content
    CollectRects(Box, Box, rects);
    // The page is at least 1, so the loop always advances; sums are formed in int64_t so pos +
    // page cannot overflow.
    const int32_t page = std::max(1, Box.ClientHeight()), last = Box.VertScrollMax();
    for (int32_t pos = 0; pos < last;) {
        int64_t next = int64_t(pos) + page;
        for (const TRect& r : rects)
            if (r.Top > pos && r.Top < int64_t(pos) + page && r.Bottom > int64_t(pos) + page)
                next = std::min<int64_t>(next, r.Top);
        pos = int32_t(std::min<int64_t>(next, last));
        stops.push_back(pos);
    }
    return stops;
}

namespace {

// Every scroll box of the page that can scroll, outermost first.
void FindScrollBoxes(TWinControl& Parent, std::vector<TScrollBox*>& Boxes)
{
    for (int i = 0; i < Parent.ControlCount(); ++i)
        if (auto* inner = dynamic_cast<TWinControl*>(Parent.Controls(i)); inner && inner->Visible()) {
            // A box with no visible vertical scrollbar gives no stops, but its children are still
            // searched; a box is pushed before its children.
            if (auto* box = dynamic_cast<TScrollBox*>(inner); box && box->VertScrollBarVisible())
                Boxes.push_back(box);
            FindScrollBoxes(*inner, Boxes);
        }
}

// The page's picture, then one more per further stop of each scroll box.
void SavePage(TWinControl& Page, const String& FileStem, const std::function<void(const TPicture&)>& Report)
{
    Report(SavePicture(Page, FileStem + u".png"));
    std::vector<TScrollBox*> boxes;
    FindScrollBoxes(Page, boxes);
    int number = 1;
    for (TScrollBox* box : boxes) {
        const std::vector<int32_t> stops = ScrollStops(*box);
        // Stop 0 is skipped because the first picture already shows it; the numbering continues
        // across boxes and starts at "-2".
        for (size_t i = 1; i < stops.size(); ++i) {
            box->SetVertScrollPos(stops[i]);
            Report(SavePicture(Page, FileStem + u"-" + platform::IntToStr(++number) + u".png"));
        }
        // The box is scrolled back to the top so later pictures show it in its first position.
        box->SetVertScrollPos(0);
    }
}

// Every page of the options dialog of a fresh IDE session in one language.
void RenderLanguage(const TPagesRequest& Request, const String& Language,
    const std::function<void(const TPicture&)>& Report)
{
    using namespace host::idesim;
    TSimConfig config;
    // "de" selects German; any other language runs the IDE in English.
    config.UILanguage = Language == u"de" ? u"de-DE" : u"en-US";
    TSimIde ide(config);
    TPackageLoader loader(ide);
    if (!loader.LoadLinked(KavoPackageInitialize, KavoPackageFinalize))
        throw std::runtime_error("the plug-in did not load: " + platform::ToUtf8(loader.Error()));
    TOptionsDialog& dialog = ide.Options();
    // The global setting is changed before the dialog opens for each DPI, so the frames are built
    // with it.
    for (bool keep : Request.KeepUserLinebreaks) {
        formatter::TFormatterSettings settings;
        formatter::TEditorConfigProvider::TryGetGlobalSettings(settings);
        settings.KeepUserLinebreaks = keep;
        formatter::TEditorConfigProvider::SetGlobalSettings(settings);
        for (int32_t dpi : Request.Dpis) {
            // Frames take the screen's DPI when they are created.
            TDrawingScope scope(dpi);
            // The dialog opens inside the scope so its frames are created at this DPI, and Cancel
            // closes it before the scope ends.
            dialog.Open();
            for (int i = 0; i < dialog.PageCount(); ++i) {
                TCustomFrame* frame = dialog.Visit(i);
                if (!frame)
                    continue;
                const String name = PageName(frame->ClassName());
                // An empty page list means every page.
                if (!Request.Pages.empty() &&
                    std::find(Request.Pages.begin(), Request.Pages.end(), name) == Request.Pages.end())
                    continue;
                if (TWinControl* page = frame->Parent())
                    page->SetBounds(0, 0, Scaled(CPageWidth, dpi), Scaled(CPageHeight, dpi));
                // For example, "Casing-de-keepon-144dpi", from which SavePage adds ".png" or
                // "-2.png" and so on.
                const String stem = platform::JoinPath(Request.OutDir, name + u"-" + Language + u"-keep" +
                    (keep ? u"on" : u"off") + u"-" + platform::IntToStr(dpi) + u"dpi");
                SavePage(*frame, stem, Report);
            }
            dialog.Cancel();
        }
    }
    loader.Unload();
}

} // namespace

TPagesOutcome RenderPages(const TPagesRequest& Request, const std::function<void(const TPicture&)>& Report)
{
    platform::ForceDirectories(Request.OutDir);
    // The child's exit codes: 0 means it drew at least one picture, 3 means it drew none, 1 means
    // it failed.
    constexpr int CDrawn = 0, CNothing = 3, CFailed = 1;
    bool drawn = false;
    bool failed = false;
    for (const String& language : Request.Languages) {
        // Buffered output is flushed before fork; otherwise the parent and the child could both
        // write it out.
        std::cout.flush();
        std::cerr.flush();
        const pid_t child = ::fork();
        if (child < 0)
            throw std::runtime_error("cannot start a process for the language " + platform::ToUtf8(language));
        if (child == 0) {
            // The code starts as "nothing" and becomes "drawn" with the first picture reported.
            int code = CNothing;
            try {
                RenderLanguage(Request, language, [&](const TPicture& picture) {
                    Report(picture);
                    code = CDrawn;
                });
            } catch (const std::exception& e) {
                std::cerr << "kavo-uipictures: " << e.what() << "\n";
                code = CFailed;
            }
            // _exit skips stdio's flushing, so the streams are flushed here.
            std::cout.flush();
            std::cerr.flush();
            ::_exit(code);
        }
        int status = 0;
        // A failed wait, an abnormal end such as a signal, or the failure code counts as failed;
        // any other exit code counts as neither.
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == CFailed)
            failed = true;
        else if (WEXITSTATUS(status) == CDrawn)
            drawn = true;
    }
    // A failure in any language outweighs pictures drawn in another.
    return failed ? TPagesOutcome::Failed : drawn ? TPagesOutcome::Drawn : TPagesOutcome::NothingToDraw;
}

} // namespace kavo::tools::uipictures
