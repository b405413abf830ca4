// UTF-8 and GBK both ways, with the C library's iconv or on Windows with code
// page 936, so that tests can compare cMessage bytes with texts written in
// their Unicode form.
#ifndef DLT645_TESTS_SUPPORT_GBK_H
#define DLT645_TESTS_SUPPORT_GBK_H

#include <string>

namespace dlt645test {

// Throws std::runtime_error when there is no GBK converter or the text does
// not convert.
std::string Gbk(const std::string &utf8);

// The reverse, one GBK character at a time: bytes that are not GBK come out as
// \xNN, so a text with a stray byte never reads as its Unicode form. Without a
// GBK converter the bytes come back as they are.
std::string Utf8FromGbk(const std::string &gbk);

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_GBK_H
