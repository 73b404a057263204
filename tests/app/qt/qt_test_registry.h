#pragma once
// The Qt Test classes of one executable: each file registers its class, the main runs them all.

#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw::qt::test {

using Factory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<Factory>& registry() {
    static std::vector<Factory> classes;
    return classes;
}

struct Register {
    explicit Register(Factory f) { registry().push_back(std::move(f)); }
};

} // namespace tw::qt::test

#define TW_QT_TEST(Class)                                                                                    \
    static const ::tw::qt::test::Register kRegister##Class([] { return std::make_unique<Class>(); })
