unit AsmEndElse;

interface

implementation

procedure Run;
begin
  if H then
    asm
    nop
    end else begin
      V;
    end;
  if H then
    asm
    nop
    end else if J then
      asm
      nop
      end;
  W;
end;

end.
