#include "engine/Caser.h"

#include "engine/TokenScan.h"
#include "engine/Words.h"
#include "platform/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

namespace {

using platform::AsciiLower;
using platform::SameText;

// The unification table: identifiers compared without regard to ASCII case,
// each stored once with the spelling it first had. Open addressing over a
// flat array, so that a lookup costs one hash and, mostly, one comparison.
class TFirstSpellings {
public:
    // The stored spelling of the word; stores the word itself when it is new.
    const TTokenText& Unify(const TTokenText& AWord)
    {
        if ((FCount + 1) * 4 > FSlots.size() * 3) Grow();
        const uint64_t h = Hash(AWord.view());
        const size_t mask = FSlots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (!slot.Used) {
                slot = TSlot{h, AWord, true};
                ++FCount;
                return slot.Text;
            }
            if (slot.Hash == h && SameText(slot.Text, AWord)) return slot.Text;
        }
    }

private:
    struct TSlot {
        uint64_t Hash = 0;
        TTokenText Text;
        bool Used = false;
    };

    static uint64_t Hash(std::u16string_view s)
    {
        uint64_t h = 1469598103934665603ull;
        for (char16_t c : s) h = (h ^ AsciiLower(c)) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    void Grow()
    {
        std::vector<TSlot> old = std::move(FSlots);
        FSlots.assign(old.empty() ? 256 : old.size() * 2, TSlot{});
        const size_t mask = FSlots.size() - 1;
        for (TSlot& s : old) {
            if (!s.Used) continue;
            size_t i = size_t(s.Hash) & mask;
            while (FSlots[i].Used) i = (i + 1) & mask;
            FSlots[i] = std::move(s);
        }
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
};

class TCaserRun {
public:
    explicit TCaserRun(const TFormatterSettings& ASettings) : FSettings(ASettings) {}

    void Run(std::vector<TToken>& ATokens, const TWindowContext* AWindow)
    {
        TAsmBlock asmBlock;
        asmBlock.Inside = AWindow && AWindow->StartsInAsm;
        // Names that keep their spelling: a window is told them; a whole
        // text finds them as the walk reaches each exports clause, heading,
        // variable declaration and external Objective-Pascal type.
        std::vector<int32_t> found;
        std::optional<TCondReading> regions; // read when a declaration needs them
        const bool find =
            !AWindow && (FSettings.OtherWordsCapitalization != capAsIs || FSettings.BuiltinTypeCase != capAsIs);
        const std::vector<int32_t>& keep = AWindow ? AWindow->KeepSpelling : found;
        size_t nextKeep = 0;
        int findFrom = 0;
        bool prevIsDot = false; // the previous token that is no blank or line break is "."
        bool declarationStart = true; // no code yet, or the last code token is ";" or "type"
        for (size_t i = 0; i < ATokens.size(); ++i) {
            TToken& t = ATokens[i];
            if (IsGapKind(t.Kind)) continue; // nothing to case, nothing to learn
            bool linked = false; // a name that the runtime finds by its spelling
            if (find) {
                // Only a name that starts a declaration is asked about further.
                const char16_t follower =
                    declarationStart && t.Kind == tkIdentifier ? WordFollowedBy(ATokens, i) : char16_t(0);
                if ((t.Kind == tkKeyword || MayStartADeclaration(follower)) && int(i) >= findFrom)
                    findFrom = NamesLeavingFrom(ATokens, int(i), found, regions);
                linked = MayNameAType(follower) && NamesAnExternalObjcType(ATokens, int(i));
            }
            // Of an asm block only the asm and the closing end change.
            const bool asmWord = asmBlock.Follow(ATokens, i) != TAsmBlock::asNone;
            if (asmWord || asmBlock.Inside) {
                if (asmWord) Recase(t, FSettings.KeywordCase);
            } else if (nextKeep < keep.size() && size_t(keep[nextKeep]) == i) {
                ++nextKeep; // a symbol name for the linker: its case matters
                if (t.Kind == tkIdentifier) CaseIdentifier(t, prevIsDot, true);
            } else if (!linked) {
                CaseToken(t, prevIsDot);
            } else {
                CaseIdentifier(t, prevIsDot, true);
            }
            while (nextKeep < keep.size() && size_t(keep[nextKeep]) <= i) ++nextKeep;
            const TTag symbol = SymbolTag(t);
            prevIsDot = symbol == TTag::Dot;
            if (IsCodeToken(t.Kind)) declarationStart = symbol == TTag::Semicolon || IsTypeWord(t);
        }
    }

private:
    void CaseToken(TToken& t, bool prevIsDot)
    {
        switch (t.Kind) {
        case tkKeyword:
            // A reserved word used as a member name keeps its spelling.
            if (!prevIsDot) Recase(t, FSettings.KeywordCase);
            break;
        case tkIdentifier:
            CaseIdentifier(t, prevIsDot);
            break;
        case tkNumber:
            // Hexadecimal digits, the exponent letter: every letter alike.
            if (FSettings.NumberCase == capUpper || FSettings.NumberCase == capLower)
                Recase(t, FSettings.NumberCase);
            break;
        case tkDirective:
            CaseDirectiveName(t);
            break;
        default:
            break;
        }
    }

    // A name kept for the linker (AKept) still counts as an occurrence, so
    // that with capUnifyFirst its uses take its spelling.
    void CaseIdentifier(TToken& t, bool prevIsDot, bool AKept = false)
    {
        const TCapitalization other = FSettings.OtherWordsCapitalization;
        const TCapitalization builtin = FSettings.BuiltinTypeCase;
        if (other == capAsIs && builtin == capAsIs) return;
        const TTag tag = ClassifyWord(t.Text.view());
        if (tag == TTag::BuiltinType) {
            // Never handed on to OtherWordsCapitalization, whatever happens.
            if (builtin == capAsIs || prevIsDot || AKept) return;
            if (builtin == capFirstUp) SetText(t, BuiltinTypeSpelling(t.Text.view()));
            else Recase(t, builtin);
            return;
        }
        if (other != capUnifyFirst) {
            if (!AKept) Recase(t, other);
            return;
        }
        if (tag == TTag::Visibility) return;
        const TTokenText& first = FFirstSpellings.Unify(t.Text);
        if (first != t.Text && !AKept) t.Text = first;
    }

    // Only the name after "$" changes; the arguments keep their case.
    void CaseDirectiveName(TToken& t)
    {
        const TCapitalization cap = FSettings.CompilerDirectiveCase;
        if (cap != capUpper && cap != capLower && cap != capFirstUp) return;
        std::u16string_view text = t.Text;
        size_t dollar = text.find(u'$');
        if (dollar == std::u16string_view::npos) return;
        const std::u16string_view name = DirectiveNameAt(text, dollar);
        if (name.empty()) return;
        FScratch.assign(name);
        ApplyCapitalizationInPlace(FScratch, cap);
        if (FScratch == name) return;
        FScratch.insert(0, text.substr(0, dollar + 1));
        FScratch.append(text.substr(dollar + 1 + name.size()));
        t.Text = FScratch;
    }

    // Whether re-casing would change the word; most words are already right.
    static bool NeedsRecase(std::u16string_view w, TCapitalization cap)
    {
        auto isUpper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
        auto isLower = [](char16_t c) { return c >= u'a' && c <= u'z'; };
        size_t i = 0;
        if (cap == capFirstUp) {
            if (w.empty()) return false;
            if (isLower(w[0])) return true;
            i = 1;
        }
        for (; i < w.size(); ++i)
            if (cap == capUpper ? isLower(w[i]) : isUpper(w[i])) return true;
        return false;
    }

    void Recase(TToken& t, TCapitalization cap)
    {
        if (cap != capUpper && cap != capLower && cap != capFirstUp) return;
        if (!NeedsRecase(t.Text, cap)) return;
        FScratch.assign(t.Text.view());
        ApplyCapitalizationInPlace(FScratch, cap);
        SetText(t, FScratch);
    }

    // Assigns only a text that differs, so unchanged tokens keep their storage.
    static void SetText(TToken& t, std::u16string_view text)
    {
        if (t.Text != text) t.Text = text;
    }

    const TFormatterSettings& FSettings;
    std::u16string FScratch; // reused for every re-cased word
    TFirstSpellings FFirstSpellings;
};

} // namespace

std::vector<TToken> TDelphiCaser::Apply(std::vector<TToken> ATokens, const TFormatterSettings& ASettings,
                                        const TWindowContext* AWindow)
{
    if (ASettings.KeywordCase == capAsIs && ASettings.CompilerDirectiveCase == capAsIs &&
        ASettings.NumberCase == capAsIs && ASettings.BuiltinTypeCase == capAsIs &&
        ASettings.OtherWordsCapitalization == capAsIs)
        return ATokens;
    TCaserRun(ASettings).Run(ATokens, AWindow);
    return ATokens;
}

} // namespace kavo::formatter
