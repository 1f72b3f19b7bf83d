#pragma once
// The token model every stage of the engine works on.
//
// A token array is lossless: the Text of all tokens joined in order is the
// source, character for character. Positions are 1-based UTF-16 code units.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::formatter {

enum TTokenKind : uint8_t {
    tkUnknown,    // never produced by the lexer
    tkIdentifier, // identifiers, including &-escaped ones
    tkKeyword,    // one of the reserved words
    tkNumber,     // decimal, real and $ hexadecimal numbers
    tkString,     // quoted strings, multi-line strings, # character codes
    tkSymbol,     // operators, punctuation and any character no other rule takes
    tkComment,    // //, { } and (* *) comments
    tkDirective,  // {$ } and (*$ *) compiler directives
    tkWhitespace, // runs of blanks and tabs
    tkLineBreak,  // CR LF, a lone CR or a lone LF
    tkEof,        // the single end marker, always last
};

namespace detail {
// Header of a shared text block; the code units follow it in the same
// allocation.
struct TTextBlock {
    std::atomic<uint64_t> Refs;
    size_t Size;

    char16_t* Data() noexcept { return reinterpret_cast<char16_t*>(this + 1); }
    // The text plus `padding` zero code units after it; one reference.
    static TTextBlock* Create(std::u16string_view s, size_t padding = 0);
    void AddRef() noexcept { Refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept;
};
} // namespace detail

class TSharedSource;

// TTokenText: the text of one token, a small immutable string value.
//
// It behaves as the token's string: it compares with std::u16string,
// std::u16string_view, u"..." literals and other TTokenTexts; a pass gives a
// token a new text by plain assignment (tok.Text = u"begin"); it converts
// implicitly to std::u16string_view (no copy) and to std::u16string (a copy),
// and str()/view() do the same explicitly. Use view() where only reading is
// needed (and for the string_view algorithms not repeated here): it never
// allocates.
//
// Storage: texts of up to kInlineCapacity code units (most tokens: symbols,
// blanks, line breaks, keywords) live inside the value itself (no heap, no
// reference count). Longer texts point into a shared,
// immutable, reference-counted block: for tokens made by the lexer this is
// the lexer's single copy of the source, so a long comment or identifier
// costs no allocation of its own; a longer replacement text assigned by a
// pass gets a block of its own. Copying a token is therefore cheap, and a
// token array stays valid however long the caller's source string lives.
// Reference counts are atomic: token arrays may be copied on any thread.
// The value is 16 bytes, so a TToken is 36.
//
// Data is not NUL-terminated; use size() / view().
class TTokenText {
public:
    static constexpr size_t kInlineCapacity = 6;

    TTokenText() noexcept : FSize(0) {}
    TTokenText(std::u16string_view s) { Init(s); }
    TTokenText(const std::u16string& s) { Init(s); }
    TTokenText(const char16_t* s) { Init(std::u16string_view(s)); }
    TTokenText(const TTokenText& o) noexcept : FSize(o.FSize)
    {
        std::memcpy(FInline, o.FInline, sizeof FInline);
        if (IsShared()) AddRef();
    }
    TTokenText(TTokenText&& o) noexcept : FSize(o.FSize)
    {
        std::memcpy(FInline, o.FInline, sizeof FInline);
        o.FSize = 0;
    }
    ~TTokenText()
    {
        if (IsShared()) Release();
    }

    TTokenText& operator=(const TTokenText& o) noexcept
    {
        TTokenText t(o);
        return *this = std::move(t);
    }
    TTokenText& operator=(TTokenText&& o) noexcept
    {
        if (this != &o) {
            if (IsShared()) Release();
            std::memcpy(FInline, o.FInline, sizeof FInline);
            FSize = o.FSize;
            o.FSize = 0;
        }
        return *this;
    }
    TTokenText& operator=(std::u16string_view s)
    {
        TTokenText t(s); // s may point into this very text
        return *this = std::move(t);
    }
    TTokenText& operator=(const std::u16string& s) { return *this = std::u16string_view(s); }
    TTokenText& operator=(const char16_t* s) { return *this = std::u16string_view(s); }

    const char16_t* data() const noexcept { return IsShared() ? SharedData() : FInline; }
    size_t size() const noexcept { return FSize; }
    size_t length() const noexcept { return FSize; }
    bool empty() const noexcept { return FSize == 0; }
    char16_t operator[](size_t i) const noexcept { return data()[i]; }
    char16_t front() const noexcept { return data()[0]; }
    char16_t back() const noexcept { return data()[FSize - 1]; }
    const char16_t* begin() const noexcept { return data(); }
    const char16_t* end() const noexcept { return data() + FSize; }

    std::u16string_view view() const noexcept { return {data(), FSize}; }
    // Read-only string operations, as on std::u16string.
    size_t find(char16_t c, size_t pos = 0) const noexcept { return view().find(c, pos); }
    size_t find(std::u16string_view s, size_t pos = 0) const noexcept { return view().find(s, pos); }
    bool starts_with(std::u16string_view s) const noexcept { return view().starts_with(s); }
    bool starts_with(char16_t c) const noexcept { return view().starts_with(c); }
    bool ends_with(std::u16string_view s) const noexcept { return view().ends_with(s); }
    bool ends_with(char16_t c) const noexcept { return view().ends_with(c); }
    std::u16string substr(size_t pos = 0, size_t n = std::u16string::npos) const
    {
        return std::u16string(view().substr(pos, n));
    }
    std::u16string str() const { return std::u16string(data(), FSize); }
    operator std::u16string_view() const noexcept { return view(); }
    operator std::u16string() const { return str(); }

    friend bool operator==(const TTokenText& a, const TTokenText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const TTokenText& a, std::u16string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const TTokenText& a, const std::u16string& b) noexcept { return a.view() == b; }
    friend bool operator==(const TTokenText& a, const char16_t* b) noexcept { return a.view() == b; }
    friend auto operator<=>(const TTokenText& a, const TTokenText& b) noexcept { return a.view() <=> b.view(); }
    friend auto operator<=>(const TTokenText& a, std::u16string_view b) noexcept { return a.view() <=> b; }
    friend auto operator<=>(const TTokenText& a, const std::u16string& b) noexcept
    {
        return a.view() <=> std::u16string_view(b);
    }
    friend auto operator<=>(const TTokenText& a, const char16_t* b) noexcept
    {
        return a.view() <=> std::u16string_view(b);
    }

    friend std::u16string operator+(const TTokenText& a, std::u16string_view b);
    friend std::u16string operator+(std::u16string_view a, const TTokenText& b);
    friend std::u16string operator+(const TTokenText& a, const TTokenText& b);
    friend std::u16string operator+(const TTokenText& a, const std::u16string& b)
    {
        return a + std::u16string_view(b);
    }
    friend std::u16string operator+(const std::u16string& a, const TTokenText& b)
    {
        return std::u16string_view(a) + b;
    }
    friend std::u16string operator+(const TTokenText& a, const char16_t* b) { return a + std::u16string_view(b); }
    friend std::u16string operator+(const char16_t* a, const TTokenText& b) { return std::u16string_view(a) + b; }

    // True when the text lives in a shared block rather than inline.
    bool IsShared() const noexcept { return FSize > kInlineCapacity; }

private:
    friend class TSharedSource;

    void Init(std::u16string_view s)
    {
        FSize = uint32_t(s.size());
        if (s.size() <= kInlineCapacity) {
            if (!s.empty()) std::memcpy(FInline, s.data(), s.size() * sizeof(char16_t));
        } else {
            InitShared(s);
        }
    }
    void InitShared(std::u16string_view s);
    void AddRef() const noexcept { SharedBlock()->AddRef(); }
    void Release() noexcept { SharedBlock()->Release(); }
    detail::TTextBlock* SharedBlock() const noexcept
    {
        detail::TTextBlock* b;
        std::memcpy(&b, FInline, sizeof b);
        return b;
    }
    const char16_t* SharedData() const noexcept
    {
        uint32_t start;
        std::memcpy(&start, reinterpret_cast<const char*>(FInline) + sizeof(void*), sizeof start);
        return SharedBlock()->Data() + start;
    }
    void SetShared(detail::TTextBlock* b, uint32_t start) noexcept
    {
        std::memcpy(FInline, &b, sizeof b);
        std::memcpy(reinterpret_cast<char*>(FInline) + sizeof(void*), &start, sizeof start);
    }

    // Inline: the code units. Shared: the block, then the index of the first
    // code unit in it (stored with memcpy: the value is kept 4-byte aligned
    // so that a token stays small).
    uint32_t FSize;
    char16_t FInline[kInlineCapacity]{};
};

// An immutable, reference-counted copy of a text. Slice() hands out token
// texts that refer into it without copying (short ones are copied inline).
// The block lives as long as the longest-lived slice or this object. Taking
// slices is not synchronised: one thread slices one TSharedSource (the slices
// themselves may go anywhere).
class TSharedSource {
public:
    explicit TSharedSource(std::u16string_view text);
    TSharedSource(const TSharedSource&) = delete;
    TSharedSource& operator=(const TSharedSource&) = delete;
    ~TSharedSource();

    std::u16string_view View() const noexcept { return {FData, FSize}; }
    // 0-based position; the range must lie inside the text.
    TTokenText Slice(size_t pos, size_t len)
    {
        TTokenText t;
        t.FSize = uint32_t(len);
        if (len <= TTokenText::kInlineCapacity) {
            // One fixed-size copy (the block is padded for it): cheaper than
            // a copy of len units, and it keeps the later move of the value
            // free of a store-forwarding stall. Units past len are unused.
            std::memcpy(t.FInline, FData + pos, sizeof t.FInline);
        } else {
            if (FReserved == 0) Reserve();
            --FReserved;
            t.SetShared(FBlock, uint32_t(pos));
        }
        return t;
    }

private:
    // References are taken from the block in bulk and handed to slices
    // without an atomic operation each; the unused rest goes back at the end.
    void Reserve();

    detail::TTextBlock* FBlock;
    const char16_t* FData;
    size_t FSize;
    uint64_t FReserved = 0;
};

// One token. A pass that changes Text keeps Line, Col, Offset and Len as the
// lexer set them: they describe the token's place and length in the source,
// so never recompute Len from Text. A token a pass inserts has Line, Col and
// Offset 0 and Len = the length of its text.
struct TToken {
    TTokenKind Kind = tkUnknown;
    TTokenText Text;
    int32_t Line = 0;   // 1-based line of the first character
    int32_t Col = 0;    // 1-based column (a tab is one column)
    int32_t Offset = 0; // 1-based index of the first character in the source
    int32_t Len = 0;    // code units of the source text
};

using TTokenArray = std::vector<TToken>;

// One lexical error, positioned at the start of the offending token.
struct TLexError {
    std::u16string Message;
    int32_t Line = 0;
    int32_t Col = 0;
    int32_t Offset = 0;
};

// The Text of all tokens joined in order.
std::u16string TokensToText(const std::vector<TToken>& ATokens);

// An inserted single blank: tkWhitespace, Text " ", position 0, Len 1.
TToken MakeSpaceToken();

// One change to a token array: the tokens First .. Last - 1 go, and a copy of
// the replacement token Insert comes in their place (none when Insert is -1).
// First == Last inserts without removing.
struct TTokenSplice {
    int32_t First = 0;
    int32_t Last = 0;
    int32_t Insert = -1; // index into the replacements, or -1
};

// Applies splices, in ascending order and not overlapping, to the array in
// place: tokens only move within it, so a large array is never copied into
// a second one.
void SpliceTokens(std::vector<TToken>& ATokens, const std::vector<TTokenSplice>& ASplices,
                  const std::vector<TToken>& AReplacements);

} // namespace kavo::formatter
