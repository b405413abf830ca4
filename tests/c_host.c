/* A host written in C against the public header and the shared library: it
 * builds a read of 9010, sees a refusal, decodes the meter's 9010 reply and a
 * 901F block reply, reads the block's lists and clears them, and fills, reads,
 * replaces and clears both arrays through the exported functions only, and
 * compares the library's record layout with its own. Exit status 0 when
 * every check holds; under AddressSanitizer a leak or a double free fails it
 * too. */
#include <dlt645/dlt645.h>

#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                              \
        }                                                                            \
    } while (0)

static void CheckRead9010(PROTOCOL_PARAM *p) {
    /* 68, address 01 00 00 00 00 00 (lowest byte first), 68, control 01,
     * L = 2, DI0 0x10 + 0x33 = 0x43, DI1 0x90 + 0x33 = 0xC3, then the sum
     * of the 12 bytes from the first 68: 0x68 + 0x01 + 0x68 + 0x01 + 0x02 +
     * 0x43 + 0xC3 = 0x2DA -> 0xDA, and 16; four FE wake-up bytes in front. */
    static const uint8_t expected[] = {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x68, 0x01, 0x02, 0x43, 0xC3, 0xDA, 0x16};
    p->wDataId = 0x9010;
    strcpy(p->cAddress, "000000000001");
    p->byReadFlag = 1;
    CHECK(Param2Protocol(p) == 1);
    CHECK(p->nFrameLen == (int32_t)sizeof expected);
    CHECK(memcmp(p->cFrame, expected, sizeof expected) == 0);
    CHECK(p->byFunction == 0x01);
    CHECK(p->nErrCode == 0);
}

static void CheckRefusal(PROTOCOL_PARAM *p) {
    /* A whole-block energy read that nAltDataId does not confirm; the text is
     * GBK for "块读电量不含费率，无法分解". */
    static const char message[] =
        "\xBF\xE9\xB6\xC1\xB5\xE7\xC1\xBF\xB2\xBB\xBA\xAC\xB7\xD1\xC2\xCA\xA3\xAC\xCE\xDE"
        "\xB7\xA8\xB7\xD6\xBD\xE2";
    p->wDataId = 0x901F;
    p->nAltDataId = 0;
    CHECK(Param2Protocol(p) == 0);
    CHECK(p->nErrCode == -7);
    CHECK(p->nFrameLen == 0);
    CHECK(strcmp(p->cMessage, message) == 0);
    CHECK(Param2Protocol(NULL) == 0);
}

/* Copies a reply as received into cFrame and decodes it. */
static int Decode(PROTOCOL_PARAM *p, const uint8_t *reply, size_t count) {
    memcpy(p->cFrame, reply, count);
    p->nFrameLen = (int32_t)count;
    return Protocol2Param(p);
}

static void CheckDecode9010(PROTOCOL_PARAM *p) {
    /* The reply to the read above, after four FE: control 0x81, L = 6, DI0 DI1
     * 43 C3, data 33 34 45 33 (00 01 12 00 less 0x33, lowest byte first:
     * 00120100, 1201.00 kWh at two decimals); sum 68+01+68+81+06+43+C3+33+
     * 34+45+33 = 0x33D -> 0x3D. */
    static const uint8_t reply[] = {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x68, 0x81, 0x06, 0x43, 0xC3,
                                    0x33, 0x34, 0x45, 0x33, 0x3D, 0x16};
    CHECK(Decode(p, reply, sizeof reply) == 1);
    CHECK(p->wDataId == 0x9010);
    CHECK(p->dValue > 1200.999999 && p->dValue < 1201.000001);
    CHECK(p->nValue == -1);
    CHECK(p->nFrameLen == 18);
    CHECK(strcmp(p->cAddress, "000000000001") == 0);
    CHECK(p->byReadFlag == 1);
    CHECK(dlt645_strings_size(&p->aString) == 0 && dlt645_dwords_size(&p->aDWord) == 0);
}

static void CheckDecodeBlock(PROTOCOL_PARAM *p) {
    /* Composite energy block 901F: DI0 DI1 1F 90, then the block bytes
     *   78 56 34 12 | 90 78 56 34 01 | 34 12 | 78 56 34 12 | 05 80 | 83
     * each +0x33; L = 2 + 18 = 0x14. Sum 68+01+68+81+14+52+C3 = 0x27B, data
     * 0x1E0 + 0x292 + 0xAC + 0x1E0 + 0xEB + 0xB6 = 0x89F; 0xB1A -> 0x1A. */
    static const uint8_t reply[] = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81, 0x14,
                                    0x52, 0xC3, 0xAB, 0x89, 0x67, 0x45, 0xC3, 0xAB, 0x89, 0x67,
                                    0x34, 0x67, 0x45, 0xAB, 0x89, 0x67, 0x45, 0x38, 0xB3, 0xB6,
                                    0x1A, 0x16};
    /* GBK of "-存储器故障：异常\n-电池电压：异常\n" (byte 15 = 05: D0 and D2)
     * and of "485表10(30)A" (code 83). */
    static const char list2[] =
        "-\xB4\xE6\xB4\xA2\xC6\xF7\xB9\xCA\xD5\xCF\xA3\xBA\xD2\xEC\xB3\xA3\n"
        "-\xB5\xE7\xB3\xD8\xB5\xE7\xD1\xB9\xA3\xBA\xD2\xEC\xB3\xA3\n";
    static const char meter_type[] = "485\xB1\xED" "10(30)A";
    /* group 1; sign "-" for byte 8 = 01 and group 2; 0x1234; group 4; the
     * list-1 text for byte 16 = 0x80 (D7 selects no line); list 2; meter type */
    const char *const texts[] = {"123456.78", "-345678.90", "4660", "12345678", "", list2,
                                 meter_type};
    const uint32_t numbers[] = {4660, 128, 5, 83}; /* 0x1234, byte 16, byte 15, code */
    int32_t i;

    CHECK(Decode(p, reply, sizeof reply) == 1);
    CHECK(p->wDataId == 0x901F);
    CHECK(p->byDi0High == 0x10 && p->byDi0Low == 0x0F);
    CHECK(dlt645_strings_size(&p->aString) == 7);
    for (i = 0; i < 7; ++i) {
        const char *text = dlt645_strings_get(&p->aString, i);
        CHECK(text != NULL && strcmp(text, texts[i]) == 0);
    }
    CHECK(dlt645_dwords_size(&p->aDWord) == 4);
    for (i = 0; i < 4; ++i) {
        CHECK(dlt645_dwords_get(&p->aDWord, i) == numbers[i]);
    }

    dlt645_record_clear(p);
    CHECK(dlt645_strings_size(&p->aString) == 0 && p->aString.pData == NULL);
    CHECK(dlt645_dwords_size(&p->aDWord) == 0 && p->aDWord.pData == NULL);
    CHECK(p->wDataId == 0x901F); /* the other fields stay */
}

static void CheckStrings(CStringArray *a) {
    char buffer[8];
    const char *stored;

    CHECK(dlt645_strings_size(a) == 0);
    CHECK(a->pData == NULL && a->nSize == 0 && a->nMaxSize == 0);
    CHECK(dlt645_strings_get(a, 0) == NULL);

    strcpy(buffer, "first");
    CHECK(dlt645_strings_add(a, buffer) == 0);
    strcpy(buffer, "XXXXX"); /* the element is a copy */
    CHECK(dlt645_strings_add(a, "") == 1);
    CHECK(dlt645_strings_add(a, NULL) == 2);
    CHECK(dlt645_strings_add(a, "\xD6\xD0\xCE\xC4") == 3); /* GBK bytes pass unchanged */
    CHECK(dlt645_strings_size(a) == 4);
    CHECK(a->nSize == 4 && a->nMaxSize >= 4);

    stored = dlt645_strings_get(a, 0);
    CHECK(stored != NULL && strcmp(stored, "first") == 0);
    stored = dlt645_strings_get(a, 1);
    CHECK(stored != NULL && stored[0] == '\0');
    stored = dlt645_strings_get(a, 2);
    CHECK(stored != NULL && stored[0] == '\0');
    stored = dlt645_strings_get(a, 3);
    CHECK(stored != NULL && strcmp(stored, "\xD6\xD0\xCE\xC4") == 0);

    CHECK(dlt645_strings_get(a, -1) == NULL);
    CHECK(dlt645_strings_get(a, 4) == NULL);
    CHECK(dlt645_strings_set(a, -1, "bad") == 0);
    CHECK(dlt645_strings_set(a, 4, "bad") == 0);
    CHECK(dlt645_strings_size(a) == 4);

    CHECK(dlt645_strings_set(a, 0, "replaced, and longer than before") == 1);
    CHECK(dlt645_strings_set(a, 3, "x") == 1);
    stored = dlt645_strings_get(a, 0);
    CHECK(stored != NULL && strcmp(stored, "replaced, and longer than before") == 0);
    stored = dlt645_strings_get(a, 3);
    CHECK(stored != NULL && strcmp(stored, "x") == 0);
    stored = dlt645_strings_get(a, 1);
    CHECK(stored != NULL && stored[0] == '\0');
    CHECK(dlt645_strings_size(a) == 4);

    dlt645_strings_clear(a);
    CHECK(dlt645_strings_size(a) == 0);
    CHECK(a->pData == NULL && a->nSize == 0 && a->nMaxSize == 0);
    CHECK(dlt645_strings_get(a, 0) == NULL);
    dlt645_strings_clear(a); /* clearing an empty array is harmless */

    CHECK(dlt645_strings_add(a, "again") == 0); /* left for dlt645_record_clear */
}

static void CheckDWords(CDWordArray *a) {
    int32_t i;

    CHECK(dlt645_dwords_size(a) == 0);
    CHECK(a->pData == NULL && a->nSize == 0 && a->nMaxSize == 0);
    CHECK(dlt645_dwords_get(a, 0) == 0);

    for (i = 0; i < 100; ++i) {
        CHECK(dlt645_dwords_add(a, 1000u + (uint32_t)i) == i);
    }
    CHECK(dlt645_dwords_add(a, 0xFFFFFFFFu) == 100);
    CHECK(dlt645_dwords_size(a) == 101);
    for (i = 0; i < 100; ++i) {
        CHECK(dlt645_dwords_get(a, i) == 1000u + (uint32_t)i);
    }
    CHECK(dlt645_dwords_get(a, 100) == 0xFFFFFFFFu);

    CHECK(dlt645_dwords_get(a, -1) == 0);
    CHECK(dlt645_dwords_get(a, 101) == 0);
    CHECK(dlt645_dwords_set(a, -1, 7) == 0);
    CHECK(dlt645_dwords_set(a, 101, 7) == 0);
    CHECK(dlt645_dwords_size(a) == 101);
    CHECK(dlt645_dwords_get(a, 0) == 1000u);

    CHECK(dlt645_dwords_set(a, 0, 7) == 1);
    CHECK(dlt645_dwords_set(a, 100, 0) == 1);
    CHECK(dlt645_dwords_get(a, 0) == 7);
    CHECK(dlt645_dwords_get(a, 1) == 1001u);
    CHECK(dlt645_dwords_get(a, 100) == 0);
    CHECK(a->pData[0] == 7);

    dlt645_dwords_clear(a);
    CHECK(dlt645_dwords_size(a) == 0);
    CHECK(a->pData == NULL && a->nSize == 0 && a->nMaxSize == 0);
    dlt645_dwords_clear(a);

    CHECK(dlt645_dwords_add(a, 42) == 0); /* left for dlt645_record_clear */
}

static void CheckRecordClear(PROTOCOL_PARAM *p) {
    /* Frees both arrays and leaves every other byte of the record alone. */
    static PROTOCOL_PARAM before;
    const size_t arrays_begin = offsetof(PROTOCOL_PARAM, aString);
    const size_t arrays_end = offsetof(PROTOCOL_PARAM, aDWord) + sizeof(CDWordArray);

    memcpy(&before, p, sizeof before);
    dlt645_record_clear(p);
    CHECK(p->aString.pData == NULL && p->aString.nSize == 0 && p->aString.nMaxSize == 0);
    CHECK(p->aDWord.pData == NULL && p->aDWord.nSize == 0 && p->aDWord.nMaxSize == 0);
    CHECK(memcmp(p, &before, arrays_begin) == 0);
    CHECK(memcmp((const char *)p + arrays_end, (const char *)&before + arrays_end,
                 sizeof before - arrays_end) == 0);
    dlt645_record_clear(p); /* a second clear finds nothing to free */
}

static void CheckLayout(void) {
    /* The library's layout is the one this C compiler gives the header. */
    int32_t offsets[40];
    int32_t i;
    for (i = 0; i < 40; ++i) offsets[i] = -1;
    CHECK(dlt645_record_layout(offsets, 40) == 36);
    CHECK(offsets[0] == (int32_t)sizeof(PROTOCOL_PARAM));
    CHECK(offsets[1] == (int32_t)offsetof(PROTOCOL_PARAM, wDataId));
    CHECK(offsets[9] == (int32_t)offsetof(PROTOCOL_PARAM, dValue));
    CHECK(offsets[11] == (int32_t)offsetof(PROTOCOL_PARAM, aString));
    CHECK(offsets[12] == (int32_t)offsetof(PROTOCOL_PARAM, aDWord));
    CHECK(offsets[23] == (int32_t)offsetof(PROTOCOL_PARAM, cFrame));
    CHECK(offsets[24] == (int32_t)offsetof(PROTOCOL_PARAM, cMessage));
    CHECK(offsets[35] == (int32_t)offsetof(PROTOCOL_PARAM, nAltDataId));
    CHECK(offsets[36] == -1);
}

int main(void) {
    PROTOCOL_PARAM p = {0};

    CheckLayout();

    CheckRead9010(&p);
    CheckRefusal(&p);
    CheckDecode9010(&p);
    CheckDecodeBlock(&p);
    CheckStrings(&p.aString);
    CheckDWords(&p.aDWord);
    CheckRecordClear(&p);

    if (failures != 0) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    puts("c host: all checks passed");
    return 0;
}
