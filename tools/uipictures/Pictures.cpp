#include "tools/uipictures/Pictures.h"

#include "components/CodeView.h"
#include "config/Provider.h"
#include "ide/PackageEntry.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/canvas_cairo/CairoCanvas.h"
#include "platform/idesim/PackageLoader.h"
#include "platform/idesim/SimIde.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace kavo::tools::uipictures {

using namespace platform::vcl;
using complib::TKavoCodeView;

namespace {

int32_t Scaled(int32_t Pixels, int32_t Dpi) { return MulDiv(Pixels, Dpi, 96); }

// Draws with the Cairo backend at a DPI while it lives; everything measured
// in between (label sizes, code-view metrics) is measured as it is drawn.
class TDrawingScope {
public:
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
    TDrawingScope(const TDrawingScope&) = delete;
    TDrawingScope& operator=(const TDrawingScope&) = delete;

private:
    int32_t FOldDpi;
};

TPicture SavePicture(TControl& Control, const String& FileName)
{
    TCairoSurface surface(Control.Width(), Control.Height());
    TCanvas canvas(&surface);
    Control.PaintTo(canvas, 0, 0);
    surface.SaveToPNG(FileName);
    return {FileName, surface.Width(), surface.Height()};
}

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

String LanguageTag(const String& Language) { return Language == u"de" ? u"de-DE" : u"en-US"; }

} // namespace

String PageName(const String& FrameClassName)
{
    String name = FrameClassName;
    if (name.size() > 4 && name.compare(0, 4, u"TFmt") == 0)
        name.erase(0, 4);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, u"Frame") == 0)
        name.erase(name.size() - 5);
    return name;
}

TPicture RenderCodeView(const TCodeViewRequest& Request)
{
    TDrawingScope scope(Request.Dpi);
    std::unique_ptr<TForm, void (*)(TForm*)> form(new TForm(nullptr), [](TForm* f) { f->Free(); });
    form->SetBounds(0, 0, Scaled(Request.Width, Request.Dpi), Scaled(Request.Height, Request.Dpi));
    auto* view = new TKavoCodeView(form.get());
    view->SetParent(form.get());
    view->SetAlign(alClient);
    view->Font()->SetName(u"Consolas");
    view->Font()->SetHeight(Scaled(-15, Request.Dpi));
    view->SetShowLineNumbers(true);
    view->SetLanguage(LanguageOfFile(Request.SourceFile));
    view->LoadFromFile(Request.SourceFile);
    return SavePicture(*view, Request.OutFile);
}

std::vector<TPicture> RenderPages(const TPagesRequest& Request)
{
    using namespace platform::idesim;
    platform::ForceDirectories(Request.OutDir);
    std::vector<TPicture> pictures;
    for (int32_t dpi : Request.Dpis) {
        TDrawingScope scope(dpi);
        for (const String& language : Request.Languages) {
            for (bool keep : Request.KeepUserLinebreaks) {
                TSimConfig config;
                config.UILanguage = LanguageTag(language);
                TSimIde ide(config);
                TPackageLoader loader(ide);
                if (!loader.LoadLinked(KavoPackageInitialize, KavoPackageFinalize))
                    throw std::runtime_error("the plug-in did not load: " + platform::ToUtf8(loader.Error()));
                formatter::TFormatterSettings settings;
                formatter::TEditorConfigProvider::TryGetGlobalSettings(settings);
                settings.KeepUserLinebreaks = keep;
                formatter::TEditorConfigProvider::SetGlobalSettings(settings);

                TOptionsDialog& dialog = ide.Options();
                dialog.Open();
                for (int i = 0; i < dialog.PageCount(); ++i) {
                    TCustomFrame* frame = dialog.Visit(i);
                    if (!frame)
                        continue;
                    const String name = PageName(frame->ClassName());
                    if (!Request.Pages.empty() &&
                        std::find(Request.Pages.begin(), Request.Pages.end(), name) == Request.Pages.end())
                        continue;
                    if (TWinControl* page = frame->Parent())
                        page->SetBounds(0, 0, Scaled(CPageWidth, dpi), Scaled(CPageHeight, dpi));
                    const String file = platform::JoinPath(Request.OutDir, name + u"-" + language + u"-keep" +
                        (keep ? u"on" : u"off") + u"-" + platform::IntToStr(dpi) + u"dpi.png");
                    pictures.push_back(SavePicture(*frame, file));
                }
                dialog.Cancel();
                loader.Unload();
            }
        }
    }
    return pictures;
}

} // namespace kavo::tools::uipictures
