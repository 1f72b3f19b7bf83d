#pragma once
// Pictures of the user interface, drawn by the real component code on the
// Cairo/Pango canvas and written as PNG files: a markdown hint, a code view,
// and the option pages of the plug-in as the simulated IDE's options dialog
// shows them.

#include "host/vcl/Forms.h"

#include <functional>
#include <string>
#include <vector>

namespace kavo::tools::uipictures {

using String = std::u16string;

struct TPicture {
    String FileName;
    int32_t Width = 0;
    int32_t Height = 0;
};

enum class TTheme { Light, Dark };

struct THintRequest {
    String MarkdownFile;
    String OutFile;
    int32_t Width = 420;  // the width of the rendered text at 96 DPI
    int32_t Dpi = 96;
    TTheme Theme = TTheme::Light;
};

struct TCodeViewRequest {
    String SourceFile;
    String OutFile;
    int32_t Width = 640;  // at 96 DPI
    int32_t Height = 400;
    int32_t Dpi = 96;
};

// The size of the options dialog's page area at 96 DPI: the frames' own
// design size.
constexpr int32_t CPageWidth = 975;
constexpr int32_t CPageHeight = 670;

struct TPagesRequest {
    String OutDir;
    std::vector<String> Languages{u"en", u"de"};
    std::vector<int32_t> Dpis{96, 144};
    std::vector<bool> KeepUserLinebreaks{false, true};
    // Names of the pages to draw (PageName); empty: every page.
    std::vector<String> Pages;
};

// Each raises an exception with a message for the user when a file cannot be
// read or written.
TPicture RenderHint(const THintRequest& Request);
TPicture RenderCodeView(const TCodeViewRequest& Request);
// One picture per page, language, state of the keep-user-line-breaks switch
// and DPI, named "<page>-<language>-keep<on|off>-<dpi>dpi.png" in the output
// directory. A page whose scroll box holds more than it shows is drawn again
// scrolled down, as "...-<dpi>dpi-2.png", "-3" and so on (ScrollStops), so
// every control can be seen. The plug-in learns its language when it starts, once per
// process, so each language is drawn in a child process of its own, as in a
// new IDE session; Report runs there for every picture written.
enum class TPagesOutcome { Drawn, NothingToDraw, Failed };
TPagesOutcome RenderPages(const TPagesRequest& Request, const std::function<void(const TPicture&)>& Report);

// The scroll positions at which to draw a scroll box so that every control
// inside it (at any depth) is shown whole in at least one picture (a control
// taller than the box at least from its top): 0, then each next picture
// starts at the top of the highest control the one before cut off at its
// bottom, or one box height further when none is, and the last one at the
// end of the content.
std::vector<int32_t> ScrollStops(const host::vcl::TScrollBox& Box);

// The name of a page in file names: its frame's class name without "TFmt"
// and "Frame" ("TFmtLineBreaksFrame" -> "LineBreaks").
String PageName(const String& FrameClassName);

} // namespace kavo::tools::uipictures
