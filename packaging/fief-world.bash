# Bash completion of fief-world: its subcommands, then each one's files and
# folders in their places.
_fief_world() {
    local cur prev words cword
    _init_completion || return
    local commands="build dump check render ops palette test pack unpack site --help --version"
    if [ "$cword" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    case "$prev" in
    --scale) return ;;
    --expect) COMPREPLY=($(compgen -W "exit gameover stop" -- "$cur")); return ;;
    --out | --site) _filedir -d; return ;;
    esac
    local at=$((cword - 1))
    case "${words[1]}:$at" in
    build:* | dump:* | check:1 | render:1 | unpack:2) _filedir -d ;;
    render:2 | palette:*) _filedir png ;;
    render:*) COMPREPLY=($(compgen -W "--scale" -- "$cur")) ;;
    test:1) _filedir -d; _filedir zip ;;
    test:*)
        if [[ "$cur" == -* ]]; then
            COMPREPLY=($(compgen -W "--expect --out" -- "$cur"))
        else
            _filedir keys
        fi
        ;;
    pack:1) _filedir -d ;;
    pack:2 | unpack:1 | site:2) _filedir zip ;;
    site:1) _filedir -d; _filedir zip ;;
    site:3) COMPREPLY=($(compgen -W "--site" -- "$cur")) ;;
    esac
}
complete -F _fief_world fief-world
