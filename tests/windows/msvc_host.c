/* A host as an MSVC program links the DLL: compiled for the MSVC ABI without
 * any C run time (clang --target=...-windows-msvc -ffreestanding), linked by
 * lld-link /nodefaultlib against dlt645.lib and a kernel32.lib, both import
 * libraries written by llvm-dlltool from a .def, and run under Wine against
 * the mingw-w64 dlt645.dll. It calls the entries through the import
 * library's __imp_ pointers, reads the arrays through the dlt645_ functions
 * and calls the four registration entries as an installer does. Exit status
 * 0 and "ok" when every case matches; every expected byte is worked out from
 * the protocol in the comments. */
#include <dlt645/dlt645.h>

/* The few kernel32 functions it needs, declared here: no SDK headers. */
typedef void *Handle;
__declspec(dllimport) Handle __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(Handle file, const void *bytes, unsigned long count,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);
__declspec(dllimport) Handle __stdcall LoadLibraryA(const char *name);
__declspec(dllimport) void *__stdcall GetProcAddress(Handle module, const char *name);

#define STD_OUTPUT_HANDLE ((unsigned long)-11)

/* What the C run time would define: the marker of floating-point use that
 * the MSVC ABI's objects refer to, and the two memory functions the compiler
 * may call for a record copy or a zeroed record. */
int _fltused;

void *memset(void *to, int value, size_t count) {
    volatile unsigned char *p = (volatile unsigned char *)to;
    while (count-- > 0) *p++ = (unsigned char)value;
    return to;
}

void *memcpy(void *to, const void *from, size_t count) {
    volatile unsigned char *p = (volatile unsigned char *)to;
    const unsigned char *q = (const unsigned char *)from;
    while (count-- > 0) *p++ = *q++;
    return to;
}

static int failures;

static void Say(const char *text) {
    unsigned long length = 0;
    unsigned long written = 0;
    while (text[length] != '\0') ++length;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, 0);
}

static void Check(int ok, const char *what) {
    if (!ok) {
        Say("FAILED ");
        Say(what);
        Say("\n");
        ++failures;
    }
}

static int SameBytes(const unsigned char *a, const unsigned char *b, int count) {
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) return 0;
    }
    return 1;
}

static void SetText(char *field, const char *text) {
    while ((*field++ = *text++) != '\0') {
    }
}

static void SetFrame(PROTOCOL_PARAM *p, const unsigned char *bytes, int count) {
    memcpy(p->cFrame, bytes, (size_t)count);
    p->nFrameLen = count;
}

/* Static records: zeroed at load, and no stack probe for their size. */
static PROTOCOL_PARAM record;

/* The layout the DLL was built with is the one this compiler gives the header. */
static void CheckLayout(void) {
    int32_t offsets[36];
    Check(dlt645_record_layout(offsets, 36) == 36, "layout count");
    Check(offsets[0] == (int32_t)sizeof(PROTOCOL_PARAM), "layout size");
    Check(offsets[9] == (int32_t)offsetof(PROTOCOL_PARAM, dValue), "layout dValue");
    Check(offsets[11] == (int32_t)offsetof(PROTOCOL_PARAM, aString), "layout aString");
    Check(offsets[24] == (int32_t)offsetof(PROTOCOL_PARAM, cMessage), "layout cMessage");
    Check(offsets[35] == (int32_t)offsetof(PROTOCOL_PARAM, nAltDataId), "layout nAltDataId");
}

/* Read 9010 from 000000000001: FE FE FE FE, 68, the address lowest byte first,
 * 68, C = 01, L = 2, DI0 10+33 = 43, DI1 90+33 = C3, the sum
 * 68+01+68+01+02+43+C3 = 2DA -> DA, 16. */
static void CheckRequest(void) {
    static const unsigned char kFrame[] = {0xFE, 0xFE, 0xFE, 0xFE, 0x68, 0x01, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x68, 0x01, 0x02, 0x43, 0xC3, 0xDA, 0x16};
    PROTOCOL_PARAM *p = &record;
    p->wDataId = 0x9010;
    SetText(p->cAddress, "000000000001");
    p->byReadFlag = 1;
    Check(Param2Protocol(p) == 1, "read 9010 result");
    Check(p->nFrameLen == (int32_t)sizeof kFrame, "read 9010 length");
    Check(SameBytes((const unsigned char *)p->cFrame, kFrame, (int)sizeof kFrame), "read 9010 bytes");
    dlt645_record_clear(p);
}

/* The 9010 reply: data 33 34 45 33 less 33 is 00 01 12 00, last byte first
 * 00120100, 1201.00 kWh; sum 68+01+68+81+06+43+C3+33+34+45+33 = 33D -> 3D.
 * With the sum 3E it is refused: -77 and the GBK text 校验码不对！？. */
static void CheckReplies(void) {
    static const unsigned char kReply[] = {0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81,
                                           0x06, 0x43, 0xC3, 0x33, 0x34, 0x45, 0x33, 0x3D, 0x16};
    static const unsigned char kBadSumText[] = {0xD0, 0xA3, 0xD1, 0xE9, 0xC2, 0xEB, 0xB2,
                                                0xBB, 0xB6, 0xD4, 0xA3, 0xA1, 0xA3, 0xBF, 0x00};
    PROTOCOL_PARAM *p = &record;
    SetFrame(p, kReply, (int)sizeof kReply);
    Check(Protocol2Param(p) == 1, "9010 reply result");
    Check(p->wDataId == 0x9010, "9010 reply identifier");
    Check((int32_t)(p->dValue * 100.0 + 0.5) == 120100, "9010 reply dValue");
    dlt645_record_clear(p);

    SetFrame(p, kReply, (int)sizeof kReply);
    p->cFrame[16] = (char)0x3E;
    Check(Protocol2Param(p) == 0, "bad sum result");
    Check(p->nErrCode == -77, "bad sum code");
    Check(SameBytes((const unsigned char *)p->cMessage, kBadSumText, (int)sizeof kBadSumText),
          "bad sum text");
    dlt645_record_clear(p);
}

/* The composite energy block 901F: block bytes 78 56 34 12 | 90 78 56 34 01 |
 * 34 12 | 78 56 34 12 | 05 80 | 83, each +33 on the wire; L = 2 + 18 = 14h;
 * the sum 27B + 89F = B1A -> 1A. aString[0] is 123456.78, aDWord[0] 0x1234 =
 * 4660 and aDWord[3] the meter code 83. */
static void CheckBlock(void) {
    static const unsigned char kReply[] = {
        0x68, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x68, 0x81, 0x14, 0x52, 0xC3, 0xAB, 0x89, 0x67, 0x45,
        0xC3, 0xAB, 0x89, 0x67, 0x34, 0x67, 0x45, 0xAB, 0x89, 0x67, 0x45, 0x38, 0xB3, 0xB6, 0x1A, 0x16};
    PROTOCOL_PARAM *p = &record;
    SetFrame(p, kReply, (int)sizeof kReply);
    Check(Protocol2Param(p) == 1, "901F result");
    Check(dlt645_strings_size(&p->aString) == 7, "901F texts");
    const char *first = dlt645_strings_get(&p->aString, 0);
    Check(first != 0 && SameBytes((const unsigned char *)first, (const unsigned char *)"123456.78", 10),
          "901F first text");
    Check(dlt645_dwords_size(&p->aDWord) == 4, "901F numbers");
    Check(dlt645_dwords_get(&p->aDWord, 0) == 4660, "901F first number");
    Check(dlt645_dwords_get(&p->aDWord, 3) == 83, "901F meter code");
    dlt645_record_clear(p);
    Check(dlt645_strings_size(&p->aString) == 0, "901F texts freed");
}

/* The registration entries as an installer takes them: by their plain names.
 * S_OK is 0; CLASS_E_CLASSNOTAVAILABLE is 0x80040111. */
typedef long(__stdcall *NoArgumentEntry)(void);
typedef long(__stdcall *ClassObjectEntry)(const void *, const void *, void **);

static void CheckRegistration(void) {
    static const unsigned char kZeroGuid[16];
    Handle dll = LoadLibraryA("dlt645.dll");
    Check(dll != 0, "LoadLibrary");
    if (dll == 0) return;
    static const char *const kNoArgument[] = {"DllRegisterServer", "DllUnregisterServer",
                                              "DllCanUnloadNow"};
    for (int i = 0; i < 3; ++i) {
        NoArgumentEntry entry = (NoArgumentEntry)GetProcAddress(dll, kNoArgument[i]);
        Check(entry != 0 && entry() == 0, kNoArgument[i]);
    }
    ClassObjectEntry get = (ClassObjectEntry)GetProcAddress(dll, "DllGetClassObject");
    Check(get != 0, "DllGetClassObject exported");
    if (get == 0) return;
    void *object = &record;
    Check((unsigned long)get(kZeroGuid, kZeroGuid, &object) == 0x80040111ul,
          "DllGetClassObject result");
    Check(object == 0, "DllGetClassObject nulls the pointer");
    Check((unsigned long)get(kZeroGuid, kZeroGuid, 0) == 0x80040111ul,
          "DllGetClassObject without a pointer");
}

void HostMain(void) {
    CheckLayout();
    CheckRequest();
    CheckReplies();
    CheckBlock();
    CheckRegistration();
    if (failures == 0) Say("ok\n");
    ExitProcess(failures == 0 ? 0u : 1u);
}
