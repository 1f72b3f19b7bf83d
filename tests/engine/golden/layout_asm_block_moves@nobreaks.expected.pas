unit AsmBlockMoves;

interface

implementation

function LeastDigit(Value: Integer): Integer;
begin
  if Value > 0 then
    begin
      {$IFDEF CPUX86}
      asm // comment
        mov eax, leastdig
      mov ecx, Value

          add eax, ecx
      end;
      {$ENDIF}
    end;
end;

procedure Shifted;
begin
  asm
nop
    push eax
pop eax
  end;
end;

end.
