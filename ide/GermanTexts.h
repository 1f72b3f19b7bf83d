#pragma once
// The German texts of the plug-in, compiled into its module as RCDATA
// resources named "DE." followed by the text key in capitals (UTF-16, LF line
// breaks; GermanTexts() of PluginModule.h lists them for the module). Tr,
// TrFmt, TryTr and LocalizeComponent find them there.
//
// The texts are kept in one table per area, each in its own source file, so
// that the owner of an area adds its entries without touching the others:
// messages, page captions, preview captions and engine texts here, and one
// table per option frame (captions, items, hints, validation messages). A
// new area gets a new file with its table function, declared below and
// listed in GermanTextTables().
//
// Rules for an entry: the key exactly as the code uses it (case does not
// matter to the lookup, but keep it as written at the call site); the text
// in plain ASCII with the transliterations ae, oe, ue, ss; line breaks as
// "\n" (a real LF, not a backslash); a key appears once in all tables.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::ide {

struct TGermanText {
    std::u16string_view Key;
    std::u16string_view Text;
};

using TGermanTextTable = std::span<const TGermanText>;

// Message boxes, file-dialog filters, page captions, preview captions.
TGermanTextTable GermanMessageTexts();
// The texts of the engine's keys (CEngineLocKeys).
TGermanTextTable GermanEngineTexts();
// One table per option frame.
TGermanTextTable GermanGeneralFrameTexts();
TGermanTextTable GermanIndentFrameTexts();
TGermanTextTable GermanCasingFrameTexts();
TGermanTextTable GermanSpacingFrameTexts();
TGermanTextTable GermanLineBreaksFrameTexts();
TGermanTextTable GermanReflowFrameTexts();
TGermanTextTable GermanBlankLinesFrameTexts();
TGermanTextTable GermanAlignFrameTexts();
TGermanTextTable GermanProfileStatusFrameTexts();

// Every table above.
std::vector<TGermanTextTable> GermanTextTables();

// The resource name of a key: "DE." followed by the key in capitals.
std::u16string GermanResourceName(std::u16string_view key);

} // namespace kavo::ide
