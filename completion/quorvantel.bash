# Bash completion for quorvantel: its options, their values, and the DATEs
# "today" and "-" (standard input). Installed by cmake --install as
# share/bash-completion/completions/quorvantel.

_quorvantel() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--format=js": bash splits the word at "=" by default.
  if [[ $cur == = ]]; then
    cur=
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    prev=${cur%%=*}
    cur=${cur#*=}
  fi

  local values=
  case $prev in
    --format) values="text iso json csv" ;;
    --names) values="form latin arabic" ;;
    --adjust) values="-3 -2 -1 0 1 2 3" ;;
    --calendar) values="umm-al-qura civil astronomical-icu" ;;
  esac
  if [[ -n $values ]]; then
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return
  fi

  local options="--help -h --version --from-hegira --format= --names= --keep-lines --lenient --adjust= --month= --month-hegira= --calendar= --compare"
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    # No blank after an option that takes its value after "=".
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi
  COMPREPLY=($(compgen -W "today" -- "$cur"))
}

complete -F _quorvantel quorvantel
