# Bash completion for quorvantel: its options and their values, both as
# "quorvantel --choices" lists them, and the DATE "today". Installed by
# cmake --install as share/bash-completion/completions/quorvantel.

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

  # The program itself lists the values of an option and its options, so
  # that the completion names what this build takes.
  local program=${COMP_WORDS[0]}
  local values=
  [[ $prev == --?* ]] && values=$("$program" --choices="${prev#--}" 2>/dev/null)
  if [[ -n $values ]]; then
    COMPREPLY=($(compgen -W "$values" -- "$cur"))
    return
  fi

  # A month view's MONTH/YEAR has no list of values, and "today" is no month.
  [[ $prev == --month || $prev == --month-hegira ]] && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$("$program" --choices=options 2>/dev/null)" -- "$cur"))
    # No blank after an option that takes its value after "=".
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi
  COMPREPLY=($(compgen -W "today" -- "$cur"))
}

complete -F _quorvantel quorvantel
