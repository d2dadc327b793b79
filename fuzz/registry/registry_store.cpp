// The settings store's reader: any text either fails to parse or yields keys
// whose written form parses back to the same keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry/RegistryStore.h"

using registry::RegistryStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    RegistryStore parsed("");
    std::string error;
    if (!RegistryStore::parse(text, parsed, error))
        return 0;
    const std::string written = parsed.serialize();
    RegistryStore again("");
    if (!RegistryStore::parse(written, again, error) || again.serialize() != written)
        std::abort();  // the store wrote something it cannot read back
    for (const auto &key : parsed.subKeys("HKEY_LOCAL_MACHINE"))
        (void)parsed.valueNames("HKEY_LOCAL_MACHINE\\" + key);
    return 0;
}
