// The reasons Protocol2Param gives for refusing a reply, in English beside
// the codec's Chinese, for the page.
#ifndef DLT645_WEB_REFUSAL_ENGLISH_H
#define DLT645_WEB_REFUSAL_ENGLISH_H

#include <string_view>

namespace dlt645::web {

// The English of a refusal text the reply entry writes into cMessage (its GBK
// bytes up to the NUL), or an empty view for a text it has none for.
std::string_view RefusalInEnglish(std::string_view gbk);

}  // namespace dlt645::web

#endif  // DLT645_WEB_REFUSAL_ENGLISH_H
