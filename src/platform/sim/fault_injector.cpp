#include "platform/sim/fault_injector.h"

#include "platform/sim/sim_dos_names.h"

namespace sim {

uint16_t InjectedError(std::vector<Fault>& faults, const std::string& operation,
                       const std::string& dosPath) {
    for (Fault& fault : faults) {
        if (!fault.operation.empty() && fault.operation != operation) {
            continue;
        }
        if (!fault.pathContains.empty() &&
            dosPath.find(UpperDos(fault.pathContains)) == std::string::npos) {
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
