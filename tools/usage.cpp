// The usage text of dlt645 and the one way a usage error is reported.
#include "cli.h"
#include "record_fields.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace dlt645::tool {

void PrintUsage(std::FILE *out) {
    std::fputs(
        "usage: dlt645 encode FIELD=VALUE ...\n"
        "  Fills a request record (every field zero to begin with), builds the\n"
        "  DL/T 645-1997 request frame and prints it as hexadecimal bytes.\n"
        "  integers: decimal or 0x hexadecimal (010 is ten); dValue: decimal real\n"
        "  texts: UTF-8, stored as GBK; cAddress 32, cPassword 16, cMessage 256 bytes\n"
        "  lists: aString=a,b,c and aDWord=1,2,3 append one element per item\n"
        "  exit status: 0 frame printed, 1 refused (error CODE: MESSAGE), 2 usage\n"
        "  example: dlt645 encode wDataId=0x9010 cAddress=000000000001 byReadFlag=1\n"
        "usage: dlt645 decode [HEX...]\n"
        "  Puts the bytes of one reply (hexadecimal, blanks optional, FE bytes in\n"
        "  front allowed) into a record (every field zero), calls Protocol2Param and\n"
        "  prints result: 1 and each field that changed, then aString[i], aDWord[i].\n"
        "  Without HEX: one reply per line of standard input, each result after\n"
        "  # line N; blank lines and lines starting with # are skipped.\n"
        "  texts: GBK shown as UTF-8, a line feed as \\n; dValue: 1201.00, 12.3456\n"
        "  exit status: 0 decoded, 1 refused or a line failed, 2 usage\n"
        "  example: dlt645 decode 68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16\n"
        "fields:",
        out);
    // The field names, aligned after "fields:" and wrapped before 80 columns.
    std::string line;
    for (const FieldRow &row : RecordFields()) {
        if (line.size() + 1 + std::string_view(row.name).size() > 72) {
            std::fprintf(out, "%s\n       ", line.c_str());
            line.clear();
        }
        line += ' ';
        line += row.name;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

int UsageError(std::string_view reason) {
    std::fprintf(stderr, "dlt645: %.*s\n", static_cast<int>(reason.size()), reason.data());
    PrintUsage(stderr);
    return kExitUsage;
}

}  // namespace dlt645::tool
