#pragma once
// Tests that need the refusals an ordinary user meets (the suite may run as root, whom no
// folder's permissions stop).

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

// While it lives, files are reached as an ordinary user reaches them, as on a pupil's desktop:
// root may write into any folder. The saved ids stay root's, so the end gives them back.
class AsOrdinaryUser {
public:
    // drop: false leaves the user as it is (for tables whose rows differ in this).
    explicit AsOrdinaryUser(bool drop = true)
    {
        if (!drop || geteuid() != 0)
            return;
        groupDropped_ = setresgid(kNogroup, kNogroup, 0) == 0;
        userDropped_ = setresuid(kNobody, kNobody, 0) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (userDropped_) {
            EXPECT_EQ(setresuid(0, 0, 0), 0);
        }
        if (groupDropped_) {
            EXPECT_EQ(setresgid(0, 0, 0), 0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNogroup = 65534;
    bool groupDropped_ = false;
    bool userDropped_ = false;
};
