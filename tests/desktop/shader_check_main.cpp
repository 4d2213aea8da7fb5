// Makes a context of one shading dialect in a hidden window and compiles and
// links every renderer program behind that dialect's header, one line each:
//   ok NAME            or            failed NAME: <the driver's log>
// Exit codes: 0 all linked, 1 some failed, 2 bad arguments, 3 no such context.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <iostream>
#include <string>

#include "engine/render/gl_renderer.h"

namespace {

using engine::GlDialect;

// noperspective is GLSL 3.30 but reserved in GLSL ES 3.00: it links only when
// the desktop header is in force, so its verdict shows which language the
// driver really compiled.
const engine::GlShaderSource kDialectProbe = {"dialect_probe", R"(
noperspective out float v_depth;
void main() {
    v_depth = float(gl_VertexID);
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
)",
                                              R"(
noperspective in float v_depth;
out vec4 frag_color;
void main() { frag_color = vec4(v_depth); }
)"};

struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ~Context() { close(); }
    void close() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        gl = nullptr;
        window = nullptr;
        SDL_Quit();
    }
    bool open(GlDialect dialect, std::string& error) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        bool es = dialect == GlDialect::es;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        window = SDL_CreateWindow("shader check", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        gl = SDL_GL_CreateContext(window);
        if (!gl) {
            error = std::string("cannot create the context: ") + SDL_GetError();
            return false;
        }
        // Asked for ES, a driver may still hand back desktop GL (and the other way round).
        if (epoxy_is_desktop_gl() == es) {
            error = std::string("the context is ") + (es ? "desktop GL" : "GL ES");
            return false;
        }
        return true;
    }
};

// GLX first; Mesa also offers ES contexts through EGL on X, which SDL takes
// only when told to.
bool open_context(Context& context, GlDialect dialect, std::string& error) {
    if (context.open(dialect, error)) return true;
    std::string glx_error = error;
    context.close();
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (context.open(dialect, error)) return true;
    error = "GLX: " + glx_error + "; EGL: " + error;
    return false;
}

bool check(const engine::GlShaderSource& source, GlDialect dialect) {
    std::string error;
    unsigned id = engine::gl_link_program(source, dialect, error);
    if (!id) {
        std::cout << "failed " << source.name << ": " << error << "\n";
        return false;
    }
    glDeleteProgram(id);
    std::cout << "ok " << source.name << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "es") != 0 && std::strcmp(argv[1], "desktop") != 0)) {
        std::cerr << "usage: desktop_shader_check es|desktop\n";
        return 2;
    }
    GlDialect dialect = std::strcmp(argv[1], "es") == 0 ? GlDialect::es : GlDialect::desktop;
    Context context;
    std::string error;
    if (!open_context(context, dialect, error)) {
        std::cout << "no context: " << error << "\n";
        return 3;
    }
    std::cout << "context: " << glGetString(GL_VERSION) << ", " << glGetString(GL_RENDERER) << "\n";
    bool all = true;
    for (const engine::GlShaderSource& source : engine::gl_shader_programs()) all = check(source, dialect) && all;
    check(kDialectProbe, dialect);
    return all ? 0 : 1;
}
