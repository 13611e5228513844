// The current engine context: a scope installs a context its caller owns, scopes nest and put back the one
// before them, and without a scope the thread's own context is current. Every layer's part is the current
// context's.
#include "session/engine_context.h"

#include <gtest/gtest.h>

#include <thread>

#include "pylengine/pylarn_engine.h"

namespace {

using pyl::ContextScope;
using pyl::EngineContext;

// True when every layer's Current() answers the part of `context`.
bool EveryPartIsOf(EngineContext& context) {
    return &pyl::CoreContext::Current() == static_cast<pyl::CoreContext*>(&context) &&
           &pyl::RenderContext::Current() == static_cast<pyl::RenderContext*>(&context) &&
           &pyl::InputContext::Current() == static_cast<pyl::InputContext*>(&context) &&
           &pyl::SpriteContext::Current() == static_cast<pyl::SpriteContext*>(&context) &&
           &pyl::MapContext::Current() == static_cast<pyl::MapContext*>(&context) &&
           &pyl::AudioContext::Current() == static_cast<pyl::AudioContext*>(&context) &&
           &pyl::SceneryContext::Current() == static_cast<pyl::SceneryContext*>(&context) &&
           &pyl::GuiContext::Current() == static_cast<pyl::GuiContext*>(&context);
}

TEST(EngineContext, ContextsInstalledInTurnOnOneThreadAreSeparate) {
    EngineContext first;
    EngineContext second;
    {
        const ContextScope scope(first);
        EXPECT_TRUE(EveryPartIsOf(first));
        pyl::PylarnEngine engine;
        engine.Path("/srv/first");
        engine.Delta(2.5F);
    }
    {
        const ContextScope scope(second);
        EXPECT_TRUE(EveryPartIsOf(second));
        pyl::PylarnEngine engine;
        EXPECT_EQ(engine.Path(), "");
        EXPECT_EQ(engine.Delta(), 0.0F);
        engine.Path("/srv/second");
    }
    {
        const ContextScope scope(first);
        const pyl::PylarnEngine engine;
        EXPECT_EQ(engine.Path(), "/srv/first/");
        EXPECT_EQ(engine.Delta(), 2.5F);
    }
    EXPECT_EQ(second.Settings.Path, "/srv/second/");
}

TEST(EngineContext, ScopesNestAndPutBackTheContextBeforeThem) {
    EngineContext& own = EngineContext::Current();
    EngineContext outer;
    EngineContext inner;
    {
        const ContextScope outerScope(outer);
        EXPECT_EQ(&EngineContext::Current(), &outer);
        {
            const ContextScope innerScope(inner);
            EXPECT_EQ(&EngineContext::Current(), &inner);
            EXPECT_TRUE(EveryPartIsOf(inner));
            {
                const ContextScope again(outer);  // a context may be installed again further in
                EXPECT_EQ(&EngineContext::Current(), &outer);
            }
            EXPECT_EQ(&EngineContext::Current(), &inner);
        }
        EXPECT_EQ(&EngineContext::Current(), &outer);
        EXPECT_TRUE(EveryPartIsOf(outer));
    }
    EXPECT_EQ(&EngineContext::Current(), &own);
    EXPECT_TRUE(EveryPartIsOf(own));
}

TEST(EngineContext, WithoutAScopeEachThreadUsesItsOwn) {
    EngineContext& own = EngineContext::Current();
    EXPECT_EQ(&EngineContext::Current(), &own);
    EXPECT_TRUE(EveryPartIsOf(own));
    own.Settings.Path = "/srv/own/";
    std::thread([&] {
        EngineContext& others = EngineContext::Current();
        EXPECT_NE(&others, &own);
        EXPECT_TRUE(EveryPartIsOf(others));
        EXPECT_EQ(others.Settings.Path, "");
    }).join();

    // A scope on this thread leaves another thread's current context as it is.
    EngineContext installed;
    installed.Settings.Path = "/srv/installed/";
    {
        const ContextScope scope(installed);
        std::thread([&] {
            EXPECT_NE(&EngineContext::Current(), &installed);
            EXPECT_EQ(EngineContext::Current().Settings.Path, "");
        }).join();
    }
    EXPECT_EQ(EngineContext::Current().Settings.Path, "/srv/own/");
    own.Settings.Path.clear();
}

}  // namespace
