// The record's two growable arrays. Their storage is allocated and freed here
// only, with the C allocator, so hosts built with any compiler or language
// share them through these functions. Capacity doubles as elements are added.
#include <dlt645/dlt645.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// The first add to an empty array allocates 8 elements; the ninth grows it to 16, the seventeenth
// to 32.
constexpr int32_t kFirstCapacity = 8;

// An array is usable when its count fits its capacity; anything else is
// treated as empty and never written through.
template <typename Array>
bool IsConsistent(const Array &a) noexcept {
    return a.nSize >= 0 && a.nMaxSize >= 0 && a.nSize <= a.nMaxSize &&
           (a.pData != nullptr || a.nMaxSize == 0);
}

template <typename Array>
int32_t SizeOf(const Array *a) noexcept {
    return a != nullptr && IsConsistent(*a) ? a->nSize : 0;
}

// A null or inconsistent array has size 0, so no index passes. The get and set functions rely on
// this and dereference the array without a null test of their own.
template <typename Array>
bool InRange(const Array *a, int32_t index) noexcept {
    return index >= 0 && index < SizeOf(a);
}

// Makes room for one more element; false when memory runs out.
template <typename Array>
bool Reserve(Array &a) noexcept {
    if (a.nSize < a.nMaxSize) return true;
    if (a.nMaxSize == std::numeric_limits<int32_t>::max()) return false;
    // Above half of the int32_t maximum, doubling would overflow, so the capacity goes straight to
    // the maximum.
    const int32_t grown = a.nMaxSize == 0 ? kFirstCapacity
                          : a.nMaxSize > std::numeric_limits<int32_t>::max() / 2
                              ? std::numeric_limits<int32_t>::max()
                              : a.nMaxSize * 2;
    using Element = std::remove_pointer_t<decltype(a.pData)>;
    // The result goes to a local first: when realloc fails, the old block stays valid and the
    // array still owns it, unchanged. A null pData makes this a plain allocation.
    void *moved = std::realloc(a.pData, static_cast<size_t>(grown) * sizeof(Element));
    if (moved == nullptr) return false;
    a.pData = static_cast<Element *>(moved);
    a.nMaxSize = grown;
    return true;
}

// Returns a malloc'd copy that the caller must store or free, or null when memory runs out. A null
// text is copied as an empty string.
char *CopyText(const char *text) noexcept {
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

extern "C" {

// Returns the index of the new element, or -1 with the existing elements and the count unchanged.
int32_t DLT645_CALL dlt645_strings_add(CStringArray *array, const char *text) {
    if (array == nullptr || !IsConsistent(*array)) return -1;
    char *copy = CopyText(text);
    if (copy == nullptr) return -1;
    if (!Reserve(*array)) {
        std::free(copy);
        return -1;
    }
    array->pData[array->nSize] = copy;
    return array->nSize++;
}

// The array keeps ownership of the returned text, which lasts until that element is set or the
// array cleared. Growth moves the pointers, not the texts.
const char *DLT645_CALL dlt645_strings_get(const CStringArray *array, int32_t index) {
    return InRange(array, index) ? array->pData[index] : nullptr;
}

int32_t DLT645_CALL dlt645_strings_size(const CStringArray *array) {
    return SizeOf(array);
}

int32_t DLT645_CALL dlt645_strings_set(CStringArray *array, int32_t index, const char *text) {
    if (!InRange(array, index)) return 0;
    // Copied before the old text is freed, so a failed allocation keeps the old element, and text
    // may point into the very element being replaced.
    char *copy = CopyText(text);
    if (copy == nullptr) return 0;
    std::free(array->pData[index]);
    array->pData[index] = copy;
    return 1;
}

void DLT645_CALL dlt645_strings_clear(CStringArray *array) {
    if (array == nullptr) return;
    // The pointers of an inconsistent array are dropped without being freed, since its count
    // cannot bound the loop.
    if (IsConsistent(*array)) {
        for (int32_t i = 0; i < array->nSize; ++i) std::free(array->pData[i]);
        std::free(array->pData);
    }
    array->pData = nullptr;
    array->nSize = 0;
    array->nMaxSize = 0;
}

int32_t DLT645_CALL dlt645_dwords_add(CDWordArray *array, uint32_t value) {
    if (array == nullptr || !IsConsistent(*array) || !Reserve(*array)) return -1;
    array->pData[array->nSize] = value;
    return array->nSize++;
}

// An index out of range reads as 0, which may also be a stored value; the size tells them apart.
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

// Empties the two arrays and leaves every other field alone. Both can be filled again, and a
// repeated call finds nothing to free.
void DLT645_CALL dlt645_record_clear(PROTOCOL_PARAM *record) {
    if (record == nullptr) return;
    dlt645_strings_clear(&record->aString);
    dlt645_dwords_clear(&record->aDWord);
}

}  // extern "C"
