// The record's two growable arrays. Their storage is allocated and freed here
// only, with the C allocator, so hosts built with any compiler or language
// share them through these functions. Capacity doubles as elements are added.
// The storage layout of a string array is in record_arrays.h.
#include <dlt645/dlt645.h>

#include "record_arrays.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

constexpr int32_t kFirstCapacity = 8;
constexpr size_t kChunkBytes = 4096;

using dlt645::HeaderOf;
using dlt645::IsConsistent;
using dlt645::SlotHeader;
using Chunk = dlt645::TextChunk;

template <typename Array>
int32_t SizeOf(const Array *a) noexcept {
    return a != nullptr && IsConsistent(*a) ? a->nSize : 0;
}

template <typename Array>
bool InRange(const Array *a, int32_t index) noexcept {
    return index >= 0 && index < SizeOf(a);
}

int32_t GrownCapacity(int32_t capacity) noexcept {
    if (capacity == 0) return kFirstCapacity;
    if (capacity > std::numeric_limits<int32_t>::max() / 2) return std::numeric_limits<int32_t>::max();
    return capacity * 2;
}

// --- numbers -----------------------------------------------------------------

// The capacity that holds `count` more elements, doubled as often as adding
// them one by one would double it; 0 when no int32_t capacity does.
int32_t CapacityFor(const int32_t size, const int32_t capacity, size_t count) noexcept {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max() - size)) return 0;
    const int32_t needed = size + static_cast<int32_t>(count);
    int32_t grown = capacity;
    while (grown < needed) grown = GrownCapacity(grown);
    return grown;
}

// Capacity for `count` more numbers.
bool ReserveDWords(CDWordArray &a, size_t count) noexcept {
    if (static_cast<size_t>(a.nMaxSize - a.nSize) >= count) return true;
    const int32_t grown = CapacityFor(a.nSize, a.nMaxSize, count);
    if (grown == 0) return false;
    void *moved = std::realloc(a.pData, static_cast<size_t>(grown) * sizeof(uint32_t));
    if (moved == nullptr) return false;
    a.pData = static_cast<uint32_t *>(moved);
    a.nMaxSize = grown;
    return true;
}

// --- texts -------------------------------------------------------------------

// Slots for `count` more texts.
bool ReserveSlots(CStringArray &a, size_t count) noexcept {
    if (static_cast<size_t>(a.nMaxSize - a.nSize) >= count) return true;
    const int32_t grown = CapacityFor(a.nSize, a.nMaxSize, count);
    if (grown == 0) return false;
    if (static_cast<size_t>(grown) > (std::numeric_limits<size_t>::max() - sizeof(SlotHeader)) / sizeof(char *)) {
        return false;
    }
    SlotHeader *old = HeaderOf(a);
    void *moved = std::realloc(old, sizeof(SlotHeader) + static_cast<size_t>(grown) * sizeof(char *));
    if (moved == nullptr) return false;
    SlotHeader *header = static_cast<SlotHeader *>(moved);
    if (old == nullptr) header->chunks = nullptr;
    a.pData = reinterpret_cast<char **>(reinterpret_cast<char *>(header) + sizeof(SlotHeader));
    a.nMaxSize = grown;
    return true;
}

// A chunk with `bytes` bytes free: the newest, or a new one in front of it;
// NULL when memory runs out. The array must already have its slot block.
Chunk *ChunkWithRoom(CStringArray &a, size_t bytes) noexcept {
    SlotHeader *header = HeaderOf(a);
    Chunk *chunk = header->chunks;
    if (chunk == nullptr || chunk->capacity - chunk->used < bytes) {
        const size_t capacity = bytes > kChunkBytes ? bytes : kChunkBytes;
        if (capacity > std::numeric_limits<size_t>::max() - sizeof(Chunk)) return nullptr;
        chunk = static_cast<Chunk *>(std::malloc(sizeof(Chunk) + capacity));
        if (chunk == nullptr) return nullptr;
        chunk->next = header->chunks;
        chunk->used = 0;
        chunk->capacity = capacity;
        header->chunks = chunk;
    }
    return chunk;
}

// Room for `length` bytes and a NUL in the array's chunks, the NUL written;
// NULL when memory runs out. The array must already have its slot block.
char *StoreRoom(CStringArray &a, size_t length) noexcept {
    if (length == std::numeric_limits<size_t>::max()) return nullptr;
    Chunk *chunk = ChunkWithRoom(a, length + 1);
    if (chunk == nullptr) return nullptr;
    char *room = chunk->bytes() + chunk->used;
    room[length] = '\0';
    chunk->used += length + 1;
    return room;
}

char *StoreText(CStringArray &a, const char *text, size_t length) noexcept {
    char *copy = StoreRoom(a, length);
    if (copy != nullptr && length > 0) std::memcpy(copy, text, length);  // a NULL text has length 0
    return copy;
}

size_t TextLength(const char *text) noexcept { return text == nullptr ? 0 : std::strlen(text); }

}  // namespace

namespace dlt645 {

char *AppendRoomGrowing(CStringArray &array, size_t length) noexcept {
    if (!IsConsistent(array) || !ReserveSlots(array, 1)) return nullptr;
    char *room = StoreRoom(array, length);
    if (room == nullptr) return nullptr;
    array.pData[array.nSize++] = room;
    return room;
}

bool AppendDWordGrowing(CDWordArray &array, uint32_t value) noexcept {
    if (!IsConsistent(array) || !ReserveDWords(array, 1)) return false;
    array.pData[array.nSize++] = value;
    return true;
}

uint32_t *AppendDWordsRoomGrowing(CDWordArray &array, size_t count) noexcept {
    if (!IsConsistent(array) || !ReserveDWords(array, count)) return nullptr;
    uint32_t *room = array.pData + array.nSize;
    array.nSize += static_cast<int32_t>(count);
    return room;
}

bool BeginTextRunGrowing(CStringArray &array, size_t count, size_t bytes, TextRun *run) noexcept {
    if (!IsConsistent(array) || !ReserveSlots(array, count)) return false;
    Chunk *chunk = ChunkWithRoom(array, bytes);
    if (chunk == nullptr) return false;
    run->slots = array.pData + array.nSize;
    run->text = chunk->bytes() + chunk->used;
    return true;
}

void EmptyStoredStrings(CStringArray &array) noexcept {
    if (!IsConsistent(array) || array.pData == nullptr) {
        dlt645_strings_clear(&array);
        return;
    }
    SlotHeader *header = HeaderOf(array);
    if (Chunk *newest = header->chunks) {
        for (Chunk *chunk = newest->next; chunk != nullptr;) {
            Chunk *next = chunk->next;
            std::free(chunk);
            chunk = next;
        }
        newest->next = nullptr;
        newest->used = 0;
    }
    array.nSize = 0;
}

void ClearInconsistentDWords(CDWordArray &array) noexcept { dlt645_dwords_clear(&array); }

}  // namespace dlt645

extern "C" {

int32_t DLT645_CALL dlt645_strings_add(CStringArray *array, const char *text) {
    if (array == nullptr) return -1;
    return dlt645::AppendString(*array, text, TextLength(text)) ? array->nSize - 1 : -1;
}

const char *DLT645_CALL dlt645_strings_get(const CStringArray *array, int32_t index) {
    return InRange(array, index) ? array->pData[index] : nullptr;
}

int32_t DLT645_CALL dlt645_strings_size(const CStringArray *array) {
    return SizeOf(array);
}

int32_t DLT645_CALL dlt645_strings_set(CStringArray *array, int32_t index, const char *text) {
    if (!InRange(array, index)) return 0;
    // The old text stays in its chunk until the array is cleared.
    char *copy = StoreText(*array, text, TextLength(text));
    if (copy == nullptr) return 0;
    array->pData[index] = copy;
    return 1;
}

void DLT645_CALL dlt645_strings_clear(CStringArray *array) {
    if (array == nullptr) return;
    if (IsConsistent(*array) && array->pData != nullptr) {
        SlotHeader *header = HeaderOf(*array);
        for (Chunk *chunk = header->chunks; chunk != nullptr;) {
            Chunk *next = chunk->next;
            std::free(chunk);
            chunk = next;
        }
        std::free(header);
    }
    array->pData = nullptr;
    array->nSize = 0;
    array->nMaxSize = 0;
}

int32_t DLT645_CALL dlt645_dwords_add(CDWordArray *array, uint32_t value) {
    if (array == nullptr) return -1;
    return dlt645::AppendDWord(*array, value) ? array->nSize - 1 : -1;
}

uint32_t DLT645_CALL dlt645_dwords_get(const CDWordArray *array, int32_t index) {
    return InRange(array, index) ? array->pData[index] : 0;
}

int32_t DLT645_CALL dlt645_dwords_size(const CDWordArray *array) {
    return SizeOf(array);
}

int32_t DLT645_CALL dlt645_dwords_set(CDWordArray *array, int32_t index, uint32_t value) {
    if (!InRange(array, index)) return 0;
    array->pData[index] = value;
    return 1;
}

void DLT645_CALL dlt645_dwords_clear(CDWordArray *array) {
    if (array == nullptr) return;
    if (IsConsistent(*array)) std::free(array->pData);
    array->pData = nullptr;
    array->nSize = 0;
    array->nMaxSize = 0;
}

void DLT645_CALL dlt645_record_clear(PROTOCOL_PARAM *record) {
    if (record == nullptr) return;
    dlt645_strings_clear(&record->aString);
    dlt645_dwords_clear(&record->aDWord);
}

}  // extern "C"
