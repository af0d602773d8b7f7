#include "CProgress.h"

namespace {
class CSilentProgress : public CProgress
{
public:
    void report(const QString &, qint64, qint64) override {}
};
} // namespace

CProgress::~CProgress() = default;

CProgress &CProgress::none()
{
    static CSilentProgress silent;
    return silent;
}
