#pragma once

#include <proj.h>

#include <memory>

// Owning handles for PROJ's C objects. Each user keeps its own context: a PROJ context must not
// be shared between threads, and one per object keeps every object usable on the thread that
// made it.
namespace Geo {

struct ProjContextDeleter {
    void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct ProjObjectDeleter {
    void operator()(PJ* object) const { proj_destroy(object); }
};

using ProjContext = std::unique_ptr<PJ_CONTEXT, ProjContextDeleter>;
using ProjObject = std::unique_ptr<PJ, ProjObjectDeleter>;

// A context that logs nothing: PROJ's complaints are turned into our messages.
inline ProjContext MakeProjContext() {
    ProjContext context(proj_context_create());
    proj_log_level(context.get(), PJ_LOG_NONE);
    return context;
}

}  // namespace Geo
