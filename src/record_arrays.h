// Appends to the record's arrays for the decoders, without the checks and the
// length scan of the exported functions' C interface. Same storage rules.
//
// A string array keeps its texts in a few large chunks rather than one
// allocation per text: a decoded block appends hundreds of short texts. The
// slot block behind pData starts with a small header that holds the chunk
// list; pData points just past it, so hosts see a plain char *[] of texts.
#ifndef DLT645_RECORD_ARRAYS_H
#define DLT645_RECORD_ARRAYS_H

#include <dlt645/dlt645.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dlt645 {

struct TextChunk {
    TextChunk *next;
    size_t used;
    size_t capacity;
    // the text bytes follow
    char *bytes() noexcept { return reinterpret_cast<char *>(this + 1); }
};

// Sits in front of the slots; its size is a multiple of a pointer's, so the
// slots after it stay aligned.
struct alignas(std::max_align_t) SlotHeader {
    TextChunk *chunks;  // newest first
};

inline SlotHeader *HeaderOf(const CStringArray &a) noexcept {
    return a.pData == nullptr
               ? nullptr
               : reinterpret_cast<SlotHeader *>(reinterpret_cast<char *>(a.pData) - sizeof(SlotHeader));
}

// An array is usable when its count fits its capacity; anything else is
// treated as empty and never written through.
template <typename Array>
bool IsConsistent(const Array &a) noexcept {
    return a.nSize >= 0 && a.nMaxSize >= 0 && a.nSize <= a.nMaxSize &&
           (a.pData != nullptr || a.nMaxSize == 0);
}

// The slow paths: growing the slots or taking a new chunk.
char *AppendRoomGrowing(CStringArray &array, size_t length) noexcept;
bool AppendDWordGrowing(CDWordArray &array, uint32_t value) noexcept;

// A new last element of `length` bytes and its NUL, for the caller to fill in
// place; NULL when memory runs out.
inline char *AppendRoom(CStringArray &array, size_t length) noexcept {
    if (array.nSize >= 0 && array.nSize < array.nMaxSize && array.pData != nullptr) {
        TextChunk *chunk = HeaderOf(array)->chunks;
        if (chunk != nullptr && chunk->capacity - chunk->used > length) {
            char *room = chunk->bytes() + chunk->used;
            room[length] = '\0';
            chunk->used += length + 1;
            array.pData[array.nSize++] = room;
            return room;
        }
    }
    return AppendRoomGrowing(array, length);
}

// Room for `count` more numbers at the end of the array, counted in nSize at
// once, for the caller to write every one; NULL when memory runs out (the
// array is unchanged then). The capacity grows as it does number by number.
uint32_t *AppendDWordsRoomGrowing(CDWordArray &array, size_t count) noexcept;
inline uint32_t *AppendDWordsRoom(CDWordArray &array, size_t count) noexcept {
    if (array.nSize >= 0 && array.nSize <= array.nMaxSize && array.pData != nullptr &&
        static_cast<size_t>(array.nMaxSize - array.nSize) >= count) {
        uint32_t *room = array.pData + array.nSize;
        array.nSize += static_cast<int32_t>(count);
        return room;
    }
    return AppendDWordsRoomGrowing(array, count);
}

// Room for a run of `count` more texts of at most `bytes` bytes in all, their
// NULs included, in one chunk: the caller writes the texts one after another
// from `text`, points slots[0 .. count) at them and ends the run with
// EndTextRun, the end of what it wrote. False when memory runs out (the array
// is unchanged then).
struct TextRun {
    char **slots;
    char *text;
};
bool BeginTextRunGrowing(CStringArray &array, size_t count, size_t bytes, TextRun *run) noexcept;
inline bool BeginTextRun(CStringArray &array, size_t count, size_t bytes, TextRun *run) noexcept {
    if (array.nSize >= 0 && array.nSize <= array.nMaxSize && array.pData != nullptr &&
        static_cast<size_t>(array.nMaxSize - array.nSize) >= count) {
        TextChunk *chunk = HeaderOf(array)->chunks;
        if (chunk != nullptr && chunk->capacity - chunk->used >= bytes) {
            run->slots = array.pData + array.nSize;
            run->text = chunk->bytes() + chunk->used;
            return true;
        }
    }
    return BeginTextRunGrowing(array, count, bytes, run);
}
inline void EndTextRun(CStringArray &array, size_t count, const char *text_end) noexcept {
    TextChunk *chunk = HeaderOf(array)->chunks;
    chunk->used = static_cast<size_t>(text_end - chunk->bytes());
    array.nSize += static_cast<int32_t>(count);
}

// A copy of text[0 .. length) and a NUL appended; false when memory runs out.
inline bool AppendString(CStringArray &array, const char *text, size_t length) noexcept {
    char *room = AppendRoom(array, length);
    if (room == nullptr) return false;
    if (length > 0) std::memcpy(room, text, length);  // a NULL text has length 0
    return true;
}

inline bool AppendDWord(CDWordArray &array, uint32_t value) noexcept {
    if (array.nSize >= 0 && array.nSize < array.nMaxSize && array.pData != nullptr) {
        array.pData[array.nSize++] = value;
        return true;
    }
    return AppendDWordGrowing(array, value);
}

// An array that never had storage, or had it freed: empty, and emptying it
// does nothing.
template <typename Array>
bool HasNoStorage(const Array &a) noexcept {
    return a.pData == nullptr && a.nSize == 0 && a.nMaxSize == 0;
}

// Empty the arrays but keep their storage (the slots and the newest chunk of
// texts), so a record that decodes reply after reply stops allocating. An
// inconsistent array is left empty and never written through, as clearing
// leaves it. An array that never had storage is left alone: there is nothing
// to empty.
void EmptyStoredStrings(CStringArray &array) noexcept;
inline void EmptyStrings(CStringArray &array) noexcept {
    if (HasNoStorage(array)) return;
    EmptyStoredStrings(array);
}
void ClearInconsistentDWords(CDWordArray &array) noexcept;
inline void EmptyDWords(CDWordArray &array) noexcept {
    if (HasNoStorage(array)) return;
    if (IsConsistent(array)) {
        array.nSize = 0;
    } else {
        ClearInconsistentDWords(array);
    }
}

}  // namespace dlt645

#endif  // DLT645_RECORD_ARRAYS_H
