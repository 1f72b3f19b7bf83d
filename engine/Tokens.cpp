#include "engine/Tokens.h"

#include <cstring>
#include <new>

namespace kavo::formatter {

namespace detail {

// Header of a shared text block; the code units follow it in the same
// allocation.
struct TTextBlock {
    std::atomic<uint64_t> Refs;
    size_t Size;

    char16_t* Data() noexcept { return reinterpret_cast<char16_t*>(this + 1); }

    static TTextBlock* Create(std::u16string_view s)
    {
        void* mem = ::operator new(sizeof(TTextBlock) + s.size() * sizeof(char16_t));
        auto* b = new (mem) TTextBlock{{1}, s.size()};
        if (!s.empty()) std::memcpy(b->Data(), s.data(), s.size() * sizeof(char16_t));
        return b;
    }

    void AddRef() noexcept { Refs.fetch_add(1, std::memory_order_relaxed); }

    void Release() noexcept
    {
        if (Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            this->~TTextBlock();
            ::operator delete(this);
        }
    }
};

static_assert(sizeof(TTextBlock) % alignof(char16_t) == 0);

} // namespace detail

using detail::TTextBlock;

static_assert(sizeof(TTokenText) == 32);
static_assert(2 * sizeof(void*) <= sizeof(char16_t) * TTokenText::kInlineCapacity);

const char16_t* TTokenText::SharedPtr() const noexcept
{
    const char16_t* p;
    std::memcpy(&p, FInline, sizeof p);
    return p;
}

TTextBlock* TTokenText::SharedBlock() const noexcept
{
    TTextBlock* b;
    std::memcpy(&b, reinterpret_cast<const char*>(FInline) + sizeof(void*), sizeof b);
    return b;
}

void TTokenText::SetShared(const char16_t* p, TTextBlock* b) noexcept
{
    std::memcpy(FInline, &p, sizeof p);
    std::memcpy(reinterpret_cast<char*>(FInline) + sizeof(void*), &b, sizeof b);
}

void TTokenText::Init(std::u16string_view s)
{
    if (s.size() <= kInlineCapacity) {
        if (!s.empty()) std::memcpy(FInline, s.data(), s.size() * sizeof(char16_t));
        FSize = uint32_t(s.size());
        return;
    }
    TTextBlock* b = TTextBlock::Create(s);
    SetShared(b->Data(), b);
    FSize = uint32_t(s.size());
}

void TTokenText::Release() noexcept
{
    if (IsShared()) SharedBlock()->Release();
}

TTokenText::TTokenText(const TTokenText& o) noexcept : FSize(o.FSize)
{
    std::memcpy(FInline, o.FInline, sizeof FInline);
    if (IsShared()) SharedBlock()->AddRef();
}

TTokenText::TTokenText(TTokenText&& o) noexcept : FSize(o.FSize)
{
    std::memcpy(FInline, o.FInline, sizeof FInline);
    o.FSize = 0;
}

TTokenText& TTokenText::operator=(const TTokenText& o) noexcept
{
    if (this != &o) {
        if (o.IsShared()) o.SharedBlock()->AddRef();
        Release();
        std::memcpy(FInline, o.FInline, sizeof FInline);
        FSize = o.FSize;
    }
    return *this;
}

TTokenText& TTokenText::operator=(TTokenText&& o) noexcept
{
    if (this != &o) {
        Release();
        std::memcpy(FInline, o.FInline, sizeof FInline);
        FSize = o.FSize;
        o.FSize = 0;
    }
    return *this;
}

TTokenText& TTokenText::operator=(std::u16string_view s)
{
    // s may point into this very text: build the new value first.
    TTokenText t(s);
    return *this = std::move(t);
}

std::u16string operator+(const TTokenText& a, std::u16string_view b)
{
    std::u16string r;
    r.reserve(a.size() + b.size());
    r.append(a.view()).append(b);
    return r;
}

std::u16string operator+(std::u16string_view a, const TTokenText& b)
{
    std::u16string r;
    r.reserve(a.size() + b.size());
    r.append(a).append(b.view());
    return r;
}

std::u16string operator+(const TTokenText& a, const TTokenText& b) { return a + b.view(); }

TSharedSource::TSharedSource(std::u16string_view text) : FBlock(TTextBlock::Create(text)) {}

TSharedSource::~TSharedSource() { FBlock->Release(); }

std::u16string_view TSharedSource::View() const noexcept { return {FBlock->Data(), FBlock->Size}; }

TTokenText TSharedSource::Slice(size_t pos, size_t len) const
{
    const char16_t* p = FBlock->Data() + pos;
    if (len <= TTokenText::kInlineCapacity) return TTokenText(std::u16string_view(p, len));
    TTokenText t;
    FBlock->AddRef();
    t.SetShared(p, FBlock);
    t.FSize = uint32_t(len);
    return t;
}

std::u16string TokensToText(const std::vector<TToken>& ATokens)
{
    size_t n = 0;
    for (const auto& t : ATokens) n += t.Text.size();
    std::u16string r;
    r.reserve(n);
    for (const auto& t : ATokens) r.append(t.Text.view());
    return r;
}

TToken MakeSpaceToken() { return TToken{tkWhitespace, u" ", 0, 0, 0, 1}; }

} // namespace kavo::formatter
