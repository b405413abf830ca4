// UTF-8 to GBK (code page 936) with the C library's iconv, so that tests can
// compare cMessage bytes with texts written in their Unicode form.
#ifndef DLT645_TESTS_SUPPORT_GBK_H
#define DLT645_TESTS_SUPPORT_GBK_H

#include <string>

namespace dlt645test {

// Throws std::runtime_error when iconv has no GBK or the text does not convert.
std::string Gbk(const std::string &utf8);

// The reverse, for failure output; bytes that are not GBK come out as \xNN.
std::string Utf8FromGbk(const std::string &gbk);

}  // namespace dlt645test

#endif  // DLT645_TESTS_SUPPORT_GBK_H
