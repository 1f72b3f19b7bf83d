unit CaseLabelIf;

interface

implementation

procedure Scan(C, Next: Char);
begin
  while True do
    case C of
      ':': if Next = ':' then
          Break
        else
          Inc(Walker);
      'a'..'z': if (Next = 'a') and
          (C = 'b') then
          Inc(Walker);
      '0': if Next = '1' then Inc(Walker) else Break;
      else
        Inc(Walker);
    end;
end;

end.
