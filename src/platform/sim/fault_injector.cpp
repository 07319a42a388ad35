#include "platform/sim/fault_injector.h"

#include "hosttext/dos_name_rules.h"

namespace sim {

uint16_t InjectedError(std::vector<Fault>& faults, const std::string& operation,
                       const std::string& dosPath) {
    for (Fault& fault : faults) {
        if (!fault.operation.empty() && fault.operation != operation) {
            continue;
        }
        if (!fault.pathContains.empty() &&
            dosPath.find(hosttext::UpperDos(fault.pathContains)) == std::string::npos) {
            continue;
        }
        ++fault.matched;
        if (fault.nth == 0 || fault.nth == fault.matched) {
            return fault.code;
        }
    }
    return 0;
}

}  // namespace sim
