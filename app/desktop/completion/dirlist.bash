# bash completion for dirlist: its options, the names that --type and
# --header take (comma-separated), column numbers for --click and folders.

_dirlist() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  # "--type=a,b" arrives as "--type", "=", "a,b".
  if [[ $cur == = ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi

  local names=
  case $prev in
    --mask)
      return
      ;;
    --click)
      mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4" -- "$cur")
      return
      ;;
    --type)
      names="readonly hidden system volumeid directory archive normal"
      ;;
    --header)
      names="size type datetime attr"
      ;;
  esac
  if [[ -n $names ]]; then
    # One name after the last comma; the ones before it stay as typed.
    local before=
    [[ $cur == *,* ]] && before=${cur%,*},
    mapfile -t COMPREPLY < <(compgen -P "$before" -W "$names" -- "${cur##*,}")
    compopt -o nospace 2>/dev/null
    return
  fi

  if [[ $cur == -* ]]; then
    local i options="--mask --type --header --bytes --click --tsv --totals --help --drives --tree"
    for ((i = 1; i < COMP_CWORD; i++)); do
      case ${COMP_WORDS[i]} in
        --tree) options="--hidden --system --unsorted" ;;
        --drives) options= ;;
      esac
    done
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi

  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}
complete -F _dirlist dirlist
