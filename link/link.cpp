// Opening a serial port or a TCP connection (stub: refuses every endpoint).
#include <dlt645/link.h>

namespace dlt645::link {

Link::~Link() = default;

std::unique_ptr<Link> Link::Open(const Endpoint &endpoint, std::string *error) {
    if (error != nullptr) *error = EndpointText(endpoint) + ": the link is not built yet";
    return nullptr;
}

}  // namespace dlt645::link
