// A text of code page 437 held as one count byte followed by N character bytes: the layout of
// every text of the install definition, so a definition can be read in place.
#pragma once

#include <cstdint>
#include <type_traits>

template <int N>
struct CountedString {
    static_assert(N >= 1 && N <= 255, "a count byte holds at most 255");
    static constexpr int Capacity = N;

    uint8_t count;
    uint8_t chars[N];

    // The bytes behind the count are never read, so they get a value only where the compiler
    // needs one: in constants and statically initialised data.
    constexpr CountedString() : count(0) { ZeroRestAtCompileTime(); }

    constexpr CountedString(const char* text) : count(0) {
        while (count < N && text[count] != 0) {
            chars[count] = static_cast<uint8_t>(text[count]);
            ++count;
        }
        ZeroRestAtCompileTime();
    }

    // Taking a text of another capacity keeps what fits.
    template <int M>
    constexpr CountedString(const CountedString<M>& other) : count(0) {
        Assign(other.chars, other.Length());
        ZeroRestAtCompileTime();
    }

    // A count above the capacity (a damaged or hand-patched block) reads as a full text, so
    // nothing ever reads past the field.
    constexpr int Length() const { return count <= N ? count : N; }
    constexpr bool IsEmpty() const { return count == 0; }

    // Characters are addressed from 0; out-of-range reads give 0 and writes are ignored.
    constexpr uint8_t At(int index) const {
        return index >= 0 && index < Length() ? chars[index] : 0;
    }
    constexpr void Put(int index, uint8_t ch) {
        if (index >= 0 && index < Length()) {
            chars[index] = ch;
        }
    }
    constexpr uint8_t Last() const { return Length() > 0 ? chars[Length() - 1] : 0; }

    constexpr void Clear() { count = 0; }
    // Shortens the text to at most length characters.
    constexpr void Truncate(int length) {
        if (length < 0) {
            length = 0;
        }
        if (length < Length()) {
            count = static_cast<uint8_t>(length);
        } else {
            count = static_cast<uint8_t>(Length());
        }
    }

    constexpr void Assign(const uint8_t* text, int length) {
        count = 0;
        AppendBytes(text, length);
    }

    constexpr void Append(uint8_t ch) {
        if (Length() < N) {
            count = static_cast<uint8_t>(Length());
            chars[count++] = ch;
        }
    }
    constexpr void AppendBytes(const uint8_t* text, int length) {
        for (int i = 0; i < length; ++i) {
            Append(text[i]);
        }
    }
    constexpr void Append(const char* text) {
        for (int i = 0; text[i] != 0; ++i) {
            Append(static_cast<uint8_t>(text[i]));
        }
    }
    template <int M>
    constexpr void Append(const CountedString<M>& other) {
        AppendBytes(other.chars, other.Length());
    }

    // Inserts ch before index (0..Length()); the last character drops off a full text.
    constexpr void InsertAt(int index, uint8_t ch) {
        int length = Length();
        if (index < 0 || index > length) {
            return;
        }
        if (length == N) {
            --length;
            if (index > length) {
                return;
            }
        }
        for (int i = length; i > index; --i) {
            chars[i] = chars[i - 1];
        }
        chars[index] = ch;
        count = static_cast<uint8_t>(length + 1);
    }

    // Removes up to length characters from index on.
    constexpr void DeleteAt(int index, int length = 1) {
        const int total = Length();
        if (index < 0 || index >= total || length <= 0) {
            return;
        }
        if (length > total - index) {
            length = total - index;
        }
        for (int i = index; i + length < total; ++i) {
            chars[i] = chars[i + length];
        }
        count = static_cast<uint8_t>(total - length);
    }

    // The index of the first ch at or after start, or -1.
    constexpr int Find(uint8_t ch, int start = 0) const {
        for (int i = start < 0 ? 0 : start; i < Length(); ++i) {
            if (chars[i] == ch) {
                return i;
            }
        }
        return -1;
    }
    constexpr int FindLast(uint8_t ch) const {
        for (int i = Length() - 1; i >= 0; --i) {
            if (chars[i] == ch) {
                return i;
            }
        }
        return -1;
    }

    constexpr bool Equals(const char* text) const {
        int i = 0;
        for (; i < Length(); ++i) {
            if (text[i] == 0 || static_cast<uint8_t>(text[i]) != chars[i]) {
                return false;
            }
        }
        return text[i] == 0;
    }
    template <int M>
    constexpr bool Equals(const CountedString<M>& other) const {
        if (other.Length() != Length()) {
            return false;
        }
        for (int i = 0; i < Length(); ++i) {
            if (other.chars[i] != chars[i]) {
                return false;
            }
        }
        return true;
    }

    constexpr void ZeroRestAtCompileTime() {
        if (std::is_constant_evaluated()) {
            for (int i = count; i < N; ++i) {
                chars[i] = 0;
            }
        }
    }

    // Writes the text as a zero-terminated string of at most size - 1 characters, the form DOS
    // takes its paths in.
    constexpr void CopyTo(char* buffer, int size) const {
        int i = 0;
        for (; i < Length() && i < size - 1; ++i) {
            buffer[i] = static_cast<char>(chars[i]);
        }
        buffer[i] = 0;
    }
};

// The general text: every operation takes and gives texts of up to 255 characters. A text that
// a call gives and that is assigned to a text already there is named first: GCC would hold it
// in an unnamed temporary aligned to 16 bytes, and realign the caller's whole frame for it.
using Text = CountedString<255>;

// Length characters of text from index on (fewer at its end).
template <int N>
constexpr Text SubText(const CountedString<N>& text, int index, int length) {
    Text result;
    for (int i = index; i < index + length && i < text.Length(); ++i) {
        if (i >= 0) {
            result.Append(text.chars[i]);
        }
    }
    return result;
}
