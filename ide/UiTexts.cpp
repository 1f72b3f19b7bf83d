/*
 * Looks up English texts through a key index built once from EnglishUiTexts, and records keys that
 * have no text. It also turns the German table into resource-name and text pairs. Every table here
 * is a function-local static, built on first use.
 */
#include "ide/UiTexts.h"

#include "ide/Loc.h"
#include "ide/PluginModule.h"
#include "platform/Text.h"

#include <map>
#include <set>

namespace kavo::ide {

namespace {

std::set<std::u16string, std::less<>>& Missing()
{
    static std::set<std::u16string, std::less<>> keys;
    return keys;
}

} // namespace

bool FindEnglishText(std::u16string_view AKey, std::u16string_view& AText)
{
    // emplace does not overwrite, so for a duplicate key the first entry in file order wins.
    static const std::map<std::u16string_view, std::u16string_view> index = [] {
        std::map<std::u16string_view, std::u16string_view> result;
        for (const TUiText& text : EnglishUiTexts())
            result.emplace(text.Key, text.Text);
        return result;
    }();
    const auto it = index.find(AKey);
    if (it == index.end())
        return false;
    AText = it->second;
    return true;
}

std::u16string_view EnglishText(std::u16string_view AKey)
{
    std::u16string_view text;
    if (FindEnglishText(AKey, text))
        return text;
    // The set keeps its own copy of the key, and the returned view points into it. It stays valid
    // until ClearMissingTextKeys; asking for the same key again adds nothing.
    auto [it, fresh] = Missing().emplace(AKey);
    (void)fresh;
    return *it;
}

// Copied out in the set's sorted order.
std::vector<std::u16string> MissingTextKeys() { return {Missing().begin(), Missing().end()}; }

void ClearMissingTextKeys() { Missing().clear(); }

std::u16string GermanResourceName(std::u16string_view AKey)
{
    return LanguagePrefix(CLanguageGerman) + platform::AsciiUpperCase(AKey);
}

std::span<const TResText> GermanTexts()
{
    // Built on first use; names and texts stay put for the life of the process.
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> result;
        for (const TUiText& text : GermanUiTexts())
            result.push_back(GermanResourceName(text.Key));
        return result;
    }();
    // The entries point into names' strings, so names must be built first and never change
    // afterwards.
    static const std::vector<TResText> texts = [] {
        std::vector<TResText> result;
        size_t i = 0;
        for (const TUiText& text : GermanUiTexts())
            result.push_back({names[i++].c_str(), text.Text.data()});
        return result;
    }();
    return texts;
}

} // namespace kavo::ide
