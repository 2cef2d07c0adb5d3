// SPDX-License-Identifier: MIT
// The qelcalc side of the project command: its arguments, and the project module bound by file
// name when a project is first asked for (checked like the calculation library before dlopen).
#include "ProjectCommand.hpp"

#include "ElfCheck.hpp"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace qelcalc {

namespace {

using ProjectEntry = decltype(&::QelcalcProject);

struct Module {
    ProjectEntry entry = nullptr;
    std::string error;
};

// Bound once per process and kept until it ends (it links QtCore, which is not unloaded).
const Module& projectModule() {
    static const Module module = [] {
        Module m;
        const std::string path = projectModulePath();
        if (const std::string problem = qel::platform::elfLoadProblem(path); !problem.empty()) {
            m.error = "\"" + path + "\" cannot be loaded: " + problem;
            return m;
        }
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            m.error = "\"" + path + "\" cannot be loaded: " + (why ? why : "unknown reason");
            return m;
        }
        m.entry = reinterpret_cast<ProjectEntry>(dlsym(handle, "QelcalcProject"));
        if (!m.entry)
            m.error = "\"" + path + "\" has no export QelcalcProject";
        return m;
    }();
    return module;
}

} // namespace

std::string projectModulePath() {
    return qelload::QellibLoader::programFolder() + "/libQelcalcProject.so";
}

ProjectOptions parseProjectCommand(int argc, char** argv) {
    ProjectOptions o;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json")
            o.json = true;
        else if (a.rfind("--", 0) == 0)
            throw ProjectCommandError("unknown option \"" + a + "\"");
        else if (o.file.empty())
            o.file = a;
        else
            throw ProjectCommandError("unexpected argument \"" + a + "\"");
    }
    if (o.file.empty())
        throw ProjectCommandError("project needs a project file");
    return o;
}

ProjectOutput projectOutput(const qelload::QellibApi& api, const ProjectOptions& o) {
    ProjectOutput r;
    const Module& m = projectModule();
    if (!m.entry) {
        r.status = 3;
        r.err = "qelcalc: " + m.error + "\n";
        return r;
    }
    char* out = nullptr;
    char* err = nullptr;
    r.status = m.entry(&api, o.file.c_str(), o.json ? 1 : 0, &out, &err);
    if (out)
        r.out = out;
    if (err)
        r.err = err;
    std::free(out);
    std::free(err);
    return r;
}

int runProjectCommand(const qelload::QellibApi& api, const ProjectOptions& o) {
    const ProjectOutput r = projectOutput(api, o);
    std::fputs(r.out.c_str(), stdout);
    std::fputs(r.err.c_str(), stderr);
    return r.status;
}

} // namespace qelcalc
