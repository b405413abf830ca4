// The two transports of the link, internal to it.
#ifndef DLT645_LINK_TRANSPORTS_H
#define DLT645_LINK_TRANSPORTS_H

#include <dlt645/link.h>

namespace dlt645::link {

// Open the port or connect; nullptr and *error (without the endpoint) on failure.
std::unique_ptr<Link> OpenSerial(const Endpoint &endpoint, std::string *error);
std::unique_ptr<Link> OpenTcp(const Endpoint &endpoint, std::string *error);

}  // namespace dlt645::link

#endif  // DLT645_LINK_TRANSPORTS_H
