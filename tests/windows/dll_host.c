/* A Windows host as meter software is written: it loads dlt645.dll at run time
 * with LoadLibrary, takes the entries with GetProcAddress under their plain
 * names, declares their type itself (__cdecl, one record address, an int
 * result) and builds and decodes frames through them. Every expected byte is
 * worked out from the protocol in the comments. Exit status 0 when every case
 * matches. */
#include <dlt645/dlt645.h>

#include <windows.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int(__cdecl *EntryFn)(PROTOCOL_PARAM *);
typedef int32_t(__cdecl *StringsSizeFn)(const CStringArray *);
typedef const char *(__cdecl *StringAtFn)(const CStringArray *, int32_t);
typedef int32_t(__cdecl *DwordsSizeFn)(const CDWordArray *);
typedef uint32_t(__cdecl *DwordAtFn)(const CDWordArray *, int32_t);
typedef void(__cdecl *ClearFn)(PROTOCOL_PARAM *);
typedef int32_t(__cdecl *LayoutFn)(int32_t *, int32_t);

static struct {
    EntryFn param2protocol;
    EntryFn protocol2param;
    StringsSizeFn strings_size;
    StringAtFn strings_get;
    DwordsSizeFn dwords_size;
    DwordAtFn dwords_get;
    ClearFn record_clear;
    LayoutFn record_layout;
} dll;

static int failures;

static void Fail(const char *name, const char *what) {
    fprintf(stderr, "FAILED %s: %s\n", name, what);
    ++failures;
}

/* GetProcAddress gives a generic function pointer; the detour through
 * void (*)(void) is the conversion C allows without a warning. */
static void (*Entry(HMODULE module, const char *name))(void) {
    void (*entry)(void) = (void (*)(void))GetProcAddress(module, name);
    if (entry == NULL) {
        fprintf(stderr, "dlt645.dll exports no %s\n", name);
        exit(1);
    }
    return entry;
}

/* "68 01 ..." to bytes; returns the count. */
static int ParseHex(const char *text, uint8_t *out, int capacity) {
    int count = 0;
    while (*text != '\0') {
        unsigned value;
        int used;
        if (*text == ' ') {
            ++text;
            continue;
        }
        if (count == capacity || sscanf(text, "%2x%n", &value, &used) != 1 || used != 2) {
            fprintf(stderr, "bad hex text: %s\n", text);
            exit(1);
        }
        out[count++] = (uint8_t)value;
        text += used;
    }
    return count;
}

static void PrintBytes(const char *label, const uint8_t *bytes, int count) {
    fprintf(stderr, "  %s:", label);
    for (int i = 0; i < count; ++i) {
        fprintf(stderr, " %02X", bytes[i]);
    }
    fprintf(stderr, "\n");
}

/* --- Requests --------------------------------------------------------------- */

typedef struct {
    const char *name;
    uint16_t data_id;
    const char *address;
    const char *password;
    uint8_t read_flag;
    int32_t value;        /* nValue */
    int32_t alt_data_id;  /* nAltDataId */
    int32_t time[6];      /* nYear, nMonth, nDay, nHour, nMinute, nSecond */
    const char *frame;    /* the bytes to send, wake-up bytes included */
    int32_t err_code;     /* a refusal: nErrCode and the GBK bytes of cMessage */
    const char *message;
} RequestCase;

static const RequestCase kRequests[] = {
    /* C = 01, L = 2, DI0 10+33 = 43, DI1 90+33 = C3; sum 68+01+68+01+02+43+C3 = 1DA. */
    {"Read9010", 0x9010, "000000000001", "", 1, 0, 0, {0},
     "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16", 0, NULL},
    /* Broadcast address; s m h D M Y = 30 45 23 15 07 09, +33: 63 78 56 48 3A 3C;
     * sum D0 + 6*99 + 08 + 06 + 1EF = 663. */
    {"BroadcastTime", 0xFC08, "", "", 0, 0, 0, {2009, 7, 15, 23, 45, 30},
     "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16", 0, NULL},
    /* New address 1234 completed with A in front: 34 12 AA AA AA AA, +33:
     * 67 45 DD DD DD DD; broadcast; sum D0 + 396 + 0A + 06 + 420 = 896. */
    {"WriteAddress", 0xFC0A, "1234", "", 0, 0, 0, {0},
     "FE FE FE FE 68 99 99 99 99 99 99 68 0A 06 67 45 DD DD DD DD 96 16", 0, NULL},
    /* 9600 bit/s is rate code 40, +33 = 73; sum 68+01+68+0C+01+73 = 151. */
    {"RateChange9600", 0xFC0C, "000000000001", "", 0, 9600, 0, {0},
     "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 73 51 16", 0, NULL},
    /* Address text 1 is 01 00 00 00 00 00; the empty password is eight 0
     * digits, four bytes 00 (+33 = 33); sum 68+01+68+10+04+4*33 = 1B1. */
    {"ClearDemandEmptyPassword", 0xFC10, "1", "", 0, 0, 0, {0},
     "FE FE FE FE 68 01 00 00 00 00 00 68 10 04 33 33 33 33 B1 16", 0, NULL},
    /* A whole-block energy read that nAltDataId does not confirm:
     * "块读电量不含费率，无法分解" in GBK. */
    {"BlockEnergyUnconfirmed", 0x901F, "000000000001", "", 1, 0, 0, {0}, NULL, -7,
     "\xBF\xE9\xB6\xC1\xB5\xE7\xC1\xBF\xB2\xBB\xBA\xAC\xB7\xD1\xC2\xCA\xA3\xAC\xCE\xDE\xB7\xA8"
     "\xB7\xD6\xBD\xE2"},
};

static void RunRequest(const RequestCase *c, PROTOCOL_PARAM *p) {
    memset(p, 0, sizeof *p);
    p->wDataId = c->data_id;
    strcpy(p->cAddress, c->address);
    strcpy(p->cPassword, c->password);
    p->byReadFlag = c->read_flag;
    p->nValue = c->value;
    p->nAltDataId = c->alt_data_id;
    p->nYear = c->time[0];
    p->nMonth = c->time[1];
    p->nDay = c->time[2];
    p->nHour = c->time[3];
    p->nMinute = c->time[4];
    p->nSecond = c->time[5];

    const int result = dll.param2protocol(p);
    if (c->frame != NULL) {
        uint8_t expected[64];
        const int count = ParseHex(c->frame, expected, (int)sizeof expected);
        if (result != 1 || p->nFrameLen != count || memcmp(p->cFrame, expected, (size_t)count) != 0) {
            Fail(c->name, "request frame differs");
            fprintf(stderr, "  result %d, nFrameLen %d\n", result, (int)p->nFrameLen);
            PrintBytes("expected", expected, count);
            PrintBytes("actual  ", p->cFrame, p->nFrameLen > 0 && p->nFrameLen <= 2048 ? p->nFrameLen : 0);
        }
    } else if (result != 0 || p->nErrCode != c->err_code || strcmp(p->cMessage, c->message) != 0) {
        Fail(c->name, "refusal differs");
        fprintf(stderr, "  result %d, nErrCode %d\n", result, (int)p->nErrCode);
    }
    dll.record_clear(p);
}

/* --- Replies ---------------------------------------------------------------- */

typedef struct {
    const char *name;
    const char *frame;       /* the bytes received */
    int result;
    int32_t err_code;        /* checked when result is 0 */
    const char *message;     /* GBK bytes of cMessage, NULL: not checked */
    const char *address;     /* cAddress after the call, NULL: not checked */
    uint16_t data_id;        /* wDataId after the call, checked when result is 1 */
    double value;            /* dValue, checked when not NAN */
    int32_t n_value;         /* nValue, checked when the lists are */
    int list_count;          /* entries of aDWord and aString, -1: not checked */
    uint32_t dwords[4];
    const char *strings[4];
} ReplyCase;

static const ReplyCase kReplies[] = {
    /* DI 10 90 (+33: 43 C3), energy 00 01 12 00 (+33: 33 34 45 33), BCD lowest
     * byte first: 00120100, two decimals: 1201.00. Sum 68+01+68+81+06+43+C3
     * +33+34+45+33 = 33D. Four FE in front, as a meter sends them. */
    {"Energy9010", "FE FE FE FE 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16", 1, 0, NULL,
     "000000000001", 0x9010, 1201.0, 0, -1, {0}, {NULL}},
    /* Voltages B61F (DI0 1F+33 = 52, DI1 B6+33 = E9): 220, 221, 219 V as the
     * BCD pairs 20 02, 21 02, 19 02 (+33: 53 35, 54 35, 4C 35).
     * Sum 68+01+68+81+08 = 15A, data 52+E9+53+35+54+35+4C+35 = 2CD; 427. */
    {"VoltagesB61F", "68 01 00 00 00 00 00 68 81 08 52 E9 53 35 54 35 4C 35 27 16", 1, 0, NULL,
     "000000000001", 0xB61F, NAN, 219, 3, {220, 221, 219}, {"0220", "0221", "0219"}},
    /* Error reply: C = C1 (bit 40), L = 1, error byte 35 - 33 = 02, data
     * identifier error: "数据标识符错！？！？". Sum 68+01+68+C1+01+35 = 1C8. */
    {"ErrorReplyDataIdentifier", "68 01 00 00 00 00 00 68 C1 01 35 C8 16", 0, -77,
     "\xCA\xFD\xBE\xDD\xB1\xEA\xCA\xB6\xB7\xFB\xB4\xED\xA3\xA1\xA3\xBF\xA3\xA1\xA3\xBF", NULL, 0, NAN, 0,
     -1, {0}, {NULL}},
    /* The 9010 reply with its sum 3D changed to 3E: "校验码不对！？". */
    {"ChecksumWrong", "68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3E 16", 0, -77,
     "\xD0\xA3\xD1\xE9\xC2\xEB\xB2\xBB\xB6\xD4\xA3\xA1\xA3\xBF", NULL, 0, NAN, 0, -1, {0}, {NULL}},
};

static void RunReply(const ReplyCase *c, PROTOCOL_PARAM *p) {
    memset(p, 0, sizeof *p);
    p->nFrameLen = ParseHex(c->frame, p->cFrame, (int)sizeof p->cFrame);

    const int result = dll.protocol2param(p);
    if (result != c->result) {
        fprintf(stderr, "  result %d, nErrCode %d\n", result, (int)p->nErrCode);
        Fail(c->name, "result differs");
    }
    if (result == 0 && p->nErrCode != c->err_code) {
        Fail(c->name, "nErrCode differs");
    }
    if (c->message != NULL && strcmp(p->cMessage, c->message) != 0) {
        Fail(c->name, "cMessage differs");
    }
    if (c->address != NULL && strcmp(p->cAddress, c->address) != 0) {
        Fail(c->name, "cAddress differs");
    }
    if (c->result == 1 && p->wDataId != c->data_id) {
        Fail(c->name, "wDataId differs");
    }
    if (!isnan(c->value) && fabs(p->dValue - c->value) > 1e-9) {
        fprintf(stderr, "  dValue %.6f\n", p->dValue);
        Fail(c->name, "dValue differs");
    }
    if (c->list_count >= 0) {
        if (p->nValue != c->n_value) {
            Fail(c->name, "nValue differs");
        }
        if (dll.dwords_size(&p->aDWord) != c->list_count ||
            dll.strings_size(&p->aString) != c->list_count) {
            Fail(c->name, "list sizes differ");
        } else {
            for (int i = 0; i < c->list_count; ++i) {
                const char *text = dll.strings_get(&p->aString, i);
                if (dll.dwords_get(&p->aDWord, i) != c->dwords[i] || text == NULL ||
                    strcmp(text, c->strings[i]) != 0) {
                    Fail(c->name, "list entry differs");
                }
            }
        }
    }
    dll.record_clear(p);
}

/* The DLL's record layout is the one this program's compiler gives the
 * header: the size and a field of each kind of alignment. */
static void CheckLayout(void) {
    int32_t offsets[36];
    if (dll.record_layout(offsets, 36) != 36 || offsets[0] != (int32_t)sizeof(PROTOCOL_PARAM) ||
        offsets[9] != (int32_t)offsetof(PROTOCOL_PARAM, dValue) ||
        offsets[11] != (int32_t)offsetof(PROTOCOL_PARAM, aString) ||
        offsets[24] != (int32_t)offsetof(PROTOCOL_PARAM, cMessage) ||
        offsets[35] != (int32_t)offsetof(PROTOCOL_PARAM, nAltDataId)) {
        Fail("RecordLayout", "the DLL's layout differs from the header's");
    }
}

int main(void) {
    /* A bare name: Windows looks in the program's own directory first. */
    HMODULE module = LoadLibraryA("dlt645.dll");
    if (module == NULL) {
        fprintf(stderr, "LoadLibrary(dlt645.dll) failed: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    dll.param2protocol = (EntryFn)Entry(module, "Param2Protocol");
    dll.protocol2param = (EntryFn)Entry(module, "Protocol2Param");
    dll.strings_size = (StringsSizeFn)Entry(module, "dlt645_strings_size");
    dll.strings_get = (StringAtFn)Entry(module, "dlt645_strings_get");
    dll.dwords_size = (DwordsSizeFn)Entry(module, "dlt645_dwords_size");
    dll.dwords_get = (DwordAtFn)Entry(module, "dlt645_dwords_get");
    dll.record_clear = (ClearFn)Entry(module, "dlt645_record_clear");
    dll.record_layout = (LayoutFn)Entry(module, "dlt645_record_layout");
    CheckLayout();

    PROTOCOL_PARAM *record = (PROTOCOL_PARAM *)calloc(1, sizeof *record);
    if (record == NULL) {
        return 1;
    }
    for (size_t i = 0; i < sizeof kRequests / sizeof kRequests[0]; ++i) {
        RunRequest(&kRequests[i], record);
    }
    for (size_t i = 0; i < sizeof kReplies / sizeof kReplies[0]; ++i) {
        RunReply(&kReplies[i], record);
    }
    free(record);
    FreeLibrary(module);

    if (failures != 0) {
        return 1;
    }
    printf("dlt645.dll (%u-bit): every frame matches\n", (unsigned)(sizeof(void *) * 8));
    return 0;
}
