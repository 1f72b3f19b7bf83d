#pragma once
// The token model every stage of the engine works on.
//
// A token array is lossless: the Text of all tokens joined in order is the
// source, character for character. Positions are 1-based UTF-16 code units.

#include <atomic>
#include <cstddef>
#include <cstdint>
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
struct TTextBlock;
}

class TSharedSource;

// TTokenText: the text of one token, a small immutable string value.
//
// It behaves as the token's string: it compares with std::u16string,
// std::u16string_view, u"..." literals and other TTokenTexts; a pass gives a
// token a new text by plain assignment (tok.Text = u"begin"); it converts
// implicitly to std::u16string_view (no copy) and to std::u16string (a copy),
// and str()/view() do the same explicitly. Use view() where only reading is
// needed: it never allocates.
//
// Storage: texts of up to kInlineCapacity code units live inside the value
// itself (no heap, no reference count). Longer texts point into a shared,
// immutable, reference-counted block: for tokens made by the lexer this is
// the lexer's single copy of the source, so a long comment or identifier
// costs no allocation of its own; a longer replacement text assigned by a
// pass gets a block of its own. Copying a token is therefore cheap, and a
// token array stays valid however long the caller's source string lives.
// Reference counts are atomic: token arrays may be copied on any thread.
//
// Data is not NUL-terminated; use size() / view().
class TTokenText {
public:
    static constexpr size_t kInlineCapacity = 14;

    TTokenText() noexcept : FSize(0) {}
    TTokenText(std::u16string_view s) { Init(s); }
    TTokenText(const std::u16string& s) { Init(s); }
    TTokenText(const char16_t* s) { Init(std::u16string_view(s)); }
    TTokenText(const TTokenText& o) noexcept;
    TTokenText(TTokenText&& o) noexcept;
    ~TTokenText() { Release(); }

    TTokenText& operator=(const TTokenText& o) noexcept;
    TTokenText& operator=(TTokenText&& o) noexcept;
    TTokenText& operator=(std::u16string_view s);
    TTokenText& operator=(const std::u16string& s) { return *this = std::u16string_view(s); }
    TTokenText& operator=(const char16_t* s) { return *this = std::u16string_view(s); }

    const char16_t* data() const noexcept { return IsShared() ? SharedPtr() : FInline; }
    size_t size() const noexcept { return FSize; }
    size_t length() const noexcept { return FSize; }
    bool empty() const noexcept { return FSize == 0; }
    char16_t operator[](size_t i) const noexcept { return data()[i]; }
    char16_t front() const noexcept { return data()[0]; }
    char16_t back() const noexcept { return data()[FSize - 1]; }
    const char16_t* begin() const noexcept { return data(); }
    const char16_t* end() const noexcept { return data() + FSize; }

    std::u16string_view view() const noexcept { return {data(), FSize}; }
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

    void Init(std::u16string_view s);
    void Release() noexcept;
    const char16_t* SharedPtr() const noexcept;
    detail::TTextBlock* SharedBlock() const noexcept;
    void SetShared(const char16_t* p, detail::TTextBlock* b) noexcept;

    // Inline: the code units. Shared: a pointer into the block's data, then
    // the block (both stored with memcpy, the array is suitably aligned).
    alignas(8) char16_t FInline[kInlineCapacity];
    uint32_t FSize;
};

// An immutable, reference-counted copy of a text. Slice() hands out token
// texts that refer into it without copying (short ones are copied inline).
// The block lives as long as the longest-lived slice or this object.
class TSharedSource {
public:
    explicit TSharedSource(std::u16string_view text);
    TSharedSource(const TSharedSource&) = delete;
    TSharedSource& operator=(const TSharedSource&) = delete;
    ~TSharedSource();

    std::u16string_view View() const noexcept;
    // 0-based position; the range must lie inside the text.
    TTokenText Slice(size_t pos, size_t len) const;

private:
    detail::TTextBlock* FBlock;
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

} // namespace kavo::formatter
