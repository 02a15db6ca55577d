#include "platform/d2xx/FtdiApi.h"

#include "platform/d2xx/LibFtdiApi.h"

#include <mutex>

namespace {
std::mutex instanceMutex;
std::shared_ptr<FtdiApi> instance;
} // namespace

std::shared_ptr<FtdiApi> FtdiApi::Instance()
{
    std::lock_guard lock(instanceMutex);
    if (!instance)
        instance = std::make_shared<LibFtdiApi>();
    return instance;
}

void FtdiApi::SetInstance(std::shared_ptr<FtdiApi> Api)
{
    std::lock_guard lock(instanceMutex);
    instance = std::move(Api);
}
