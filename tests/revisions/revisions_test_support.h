#pragma once
// Diffs run in-process over the real readers, as the command line and the window run them.

#include "revisions/revisions.h"
#include "routing/routing.h"
#include "support/test_support.h"

#include <string>

namespace tw::test {

inline const std::string kRevisionData = TALLOWIN_TEST_DATA;

inline revisions::Reader createBomReader(const std::string& software) {
    const Route* r = routeFor(Button::CreateBom, software);
    return r ? r->routine : nullptr;
}

inline revisions::DiffJob diffJob(const std::string& oldFile, const std::string& newFile) {
    revisions::DiffJob job;
    job.oldSide.file = oldFile;
    job.newSide.file = newFile;
    job.readerFor = &createBomReader;
    job.prefixAnswer = "0";
    return job;
}

inline revisions::Diff diffOf(const revisions::DiffJob& job) {
    Harness h;
    return revisions::diffRevisions(h.ctx, job);
}

} // namespace tw::test
